/*
 * Replays painting onto an image: a QPainter opened on the canvas gets the engine here, which
 * passes state and drawing calls to a second, inner QPainter on the target. begin() opens that
 * inner painter and clears its smoothing hints, and updateState() copies later state but never the
 * hints, so they stay cleared. The canvas answers size and resolution queries from the image. Both
 * classes hold only a plain pointer to it, so the image must outlive them.
 */
#include "aliasedcanvas.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>

namespace {

// Passes every drawing call and state change on to a painter on the target
// image, except the hints that would blend edges.
class AliasedEngine : public QPaintEngine {
public:
    // With all features claimed, QPainter passes gradients, transforms and blending on instead of
    // emulating them.
    explicit AliasedEngine(QImage *target) : QPaintEngine(AllFeatures), m_target(target) {}

    bool begin(QPaintDevice *) override {
        if (!m_painter.begin(m_target))
            return false;
        // Needed even for a fresh painter, since QPainter starts with text anti-aliasing on.
        m_painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform |
                                     QPainter::TextAntialiasing,
                                 false);
        return true;
    }
    bool end() override { return m_painter.end(); }
    Type type() const override { return QPaintEngine::User; }

    void updateState(const QPaintEngineState &state) override {
        // Flags only what changed since the last update; the inner painter keeps the rest.
        const DirtyFlags f = state.state();
        // The transform first: a clip comes in the coordinates of the
        // transform that was current when it was set.
        if (f & DirtyTransform)
            m_painter.setTransform(state.transform());
        if (f & DirtyPen)
            m_painter.setPen(state.pen());
        if (f & DirtyBrush)
            m_painter.setBrush(state.brush());
        if (f & DirtyBrushOrigin)
            m_painter.setBrushOrigin(state.brushOrigin());
        if (f & DirtyFont)
            m_painter.setFont(aliasedFont(state.font()));
        if (f & DirtyBackground)
            m_painter.setBackground(state.backgroundBrush());
        if (f & DirtyBackgroundMode)
            m_painter.setBackgroundMode(state.backgroundMode());
        if (f & DirtyCompositionMode)
            m_painter.setCompositionMode(state.compositionMode());
        if (f & DirtyOpacity)
            m_painter.setOpacity(state.opacity());
        // The operation goes along, so an intersecting clip narrows the one the inner painter
        // already holds.
        if (f & DirtyClipRegion)
            m_painter.setClipRegion(state.clipRegion(), state.clipOperation());
        if (f & DirtyClipPath)
            m_painter.setClipPath(state.clipPath(), state.clipOperation());
        if (f & DirtyClipEnabled)
            m_painter.setClipping(state.isClipEnabled());
        // DirtyHints is left out on purpose: anti-aliasing stays off.
    }

    // Lines, rectangles and ellipses need no override: the base engine turns them into paths or
    // polygons.
    void drawPath(const QPainterPath &path) override { m_painter.drawPath(path); }
    void drawPolygon(const QPointF *points, int count, PolygonDrawMode mode) override {
        switch (mode) {
        case PolylineMode:
            m_painter.drawPolyline(points, count);
            break;
        case WindingMode:
            m_painter.drawPolygon(points, count, Qt::WindingFill);
            break;
        // Convex polygons land here too; either fill rule covers the same area for them.
        default:
            m_painter.drawPolygon(points, count, Qt::OddEvenFill);
            break;
        }
    }
    void drawPixmap(const QRectF &r, const QPixmap &pm, const QRectF &sr) override {
        m_painter.drawPixmap(r, pm, sr);
    }
    void drawImage(const QRectF &r, const QImage &image, const QRectF &sr,
                   Qt::ImageConversionFlags flags) override {
        m_painter.drawImage(r, image, sr, flags);
    }
    void drawTiledPixmap(const QRectF &r, const QPixmap &pm, const QPointF &offset) override {
        m_painter.drawTiledPixmap(r, pm, offset);
    }
    // The item's font can differ from the state's, so it is set for this call only and the saved
    // one comes back afterwards.
    void drawTextItem(const QPointF &p, const QTextItem &item) override {
        m_painter.save();
        m_painter.setFont(aliasedFont(item.font()));
        m_painter.drawText(p, item.text());
        m_painter.restore();
    }

private:
    static QFont aliasedFont(QFont font) {
        font.setStyleStrategy(QFont::NoAntialias);
        return font;
    }

    QImage *m_target;
    QPainter m_painter;
};

} // namespace

AliasedCanvas::AliasedCanvas(QImage *target)
    : m_target(target), m_engine(std::make_unique<AliasedEngine>(target)) {}

// Defined here because the header only forward-declares QPaintEngine, and unique_ptr needs the
// complete type to delete it.
AliasedCanvas::~AliasedCanvas() = default;

// The canvas keeps ownership; callers only borrow the engine.
QPaintEngine *AliasedCanvas::paintEngine() const {
    return m_engine.get();
}

int AliasedCanvas::metric(PaintDeviceMetric metric) const {
    switch (metric) {
    case PdmWidth:
        return m_target->width();
    case PdmHeight:
        return m_target->height();
    case PdmWidthMM:
        return m_target->widthMM();
    case PdmHeightMM:
        return m_target->heightMM();
    case PdmNumColors:
        return m_target->colorCount();
    case PdmDepth:
        return m_target->depth();
    case PdmDpiX:
        return m_target->logicalDpiX();
    case PdmDpiY:
        return m_target->logicalDpiY();
    case PdmPhysicalDpiX:
        return m_target->physicalDpiX();
    case PdmPhysicalDpiY:
        return m_target->physicalDpiY();
    // A ratio of 1.5 is cut to 1 here; the scaled metric below keeps the fraction, as 1.5 times
    // 65536 gives 98304.
    case PdmDevicePixelRatio:
        return int(m_target->devicePixelRatio());
    case PdmDevicePixelRatioScaled:
        return int(m_target->devicePixelRatio() * devicePixelRatioFScale());
    }
    return QPaintDevice::metric(metric);
}
