#pragma once

#include <QImage>
#include <QPaintDevice>
#include <memory>

class QPaintEngine;

// A paint device that draws into an image with anti-aliasing forced off,
// whatever render hints the painting code sets. Renderers such as
// QSvgRenderer switch anti-aliasing on for themselves; a skin picture must
// keep the exact colours it names, or its transparent colour would bleed
// into blended edge pixels.
class AliasedCanvas : public QPaintDevice {
public:
    explicit AliasedCanvas(QImage *target);
    ~AliasedCanvas() override;

    QPaintEngine *paintEngine() const override;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    QImage *m_target;
    std::unique_ptr<QPaintEngine> m_engine;
};
