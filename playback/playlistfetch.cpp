/*
 * Downloads a small text body over HTTP by pulling buffers from an appsink in the calling thread.
 * A loop collects them under one overall deadline and a size limit, and each way out of it leads
 * to the same teardown. Failures come back as a reason in the result, with what the bus reported
 * preferred over the general time-limit text.
 */
#include "playlistfetch.h"

#include "streamaddress.h"

#include <gst/app/gstappsink.h>
#include <gst/gst.h>

namespace {

// The bus's first error, as the reason a stream's failure gives.
QString errorOn(GstElement *pipeline) {
    // Pops without waiting. The reason stays empty when no error is on the bus, and fetch then
    // puts its time-limit text in its place.
    GstBus *bus = gst_element_get_bus(pipeline);
    QString reason;
    if (GstMessage *message = gst_bus_pop_filtered(bus, GST_MESSAGE_ERROR)) {
        GError *error = nullptr;
        gchar *debug = nullptr;
        gst_message_parse_error(message, &error, &debug);
        reason = StreamAddress::reasonOf(QString::fromUtf8(error ? error->message : ""),
                                         QString::fromUtf8(debug ? debug : ""));
        g_clear_error(&error);
        g_free(debug);
        gst_message_unref(message);
    }
    gst_object_unref(bus);
    return reason;
}

} // namespace

PlaylistFetch::Result PlaylistFetch::fetch(const QString &address) {
    Result result;
    GstElement *source = gst_element_factory_make("souphttpsrc", nullptr);
    GstElement *sink = gst_element_factory_make("appsink", nullptr);
    GstElement *pipeline = gst_pipeline_new(nullptr);
    // Nothing is in the pipeline yet, so whichever of the three were made must be released one by
    // one. Once added to the bin, the elements go with the pipeline.
    if (!source || !sink || !pipeline) {
        result.reason = QStringLiteral("GStreamer's HTTP source is missing");
        for (GstElement *element : {source, sink, pipeline})
            if (element)
                gst_object_unref(element);
        return result;
    }
    g_object_set(source, "location", address.toUtf8().constData(), "iradio-mode", FALSE, "timeout",
                 guint(4), "retries", gint(0), "user-agent", "Kovra/2.2b", nullptr);
    g_object_set(sink, "sync", FALSE, nullptr);
    gst_bin_add_many(GST_BIN(pipeline), source, sink, nullptr);
    gst_element_link(source, sink);
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    // GLib's monotonic clock counts microseconds: 10000 ms become 10000000. The time left is
    // worked out anew for each pull, so a server that trickles data cannot stretch the total.
    const gint64 deadline = g_get_monotonic_time() + gint64(TimeLimitMs) * 1000;
    for (;;) {
        const gint64 left = deadline - g_get_monotonic_time();
        if (left <= 0) {
            result.reason =
                QStringLiteral("the playlist did not come within %1 s").arg(TimeLimitMs / 1000);
            break;
        }
        // The pull takes nanoseconds, hence microseconds times 1000.
        GstSample *sample =
            gst_app_sink_try_pull_sample(GST_APP_SINK(sink), GstClockTime(left) * 1000);
        if (!sample) {
            if (gst_app_sink_is_eos(GST_APP_SINK(sink))) {
                result.ok = true;
            } else {
                result.reason = errorOn(pipeline);
                if (result.reason.isEmpty())
                    result.reason = QStringLiteral("the playlist did not come within %1 s")
                                        .arg(TimeLimitMs / 1000);
            }
            break;
        }
        GstMapInfo map;
        GstBuffer *buffer = gst_sample_get_buffer(sample);
        if (buffer && gst_buffer_map(buffer, &map, GST_MAP_READ)) {
            // The bytes are copied, as the mapping ends with the unmap below.
            result.body.append(reinterpret_cast<const char *>(map.data), qsizetype(map.size));
            gst_buffer_unmap(buffer, &map);
        }
        gst_sample_unref(sample);
        // Checked after appending, so the body can pass the limit by up to one buffer before the
        // loop stops.
        if (result.body.size() > SizeLimit) {
            result.reason =
                QStringLiteral("the playlist is larger than %1 KiB").arg(SizeLimit / 1024);
            break;
        }
    }
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(pipeline);
    if (!result.ok)
        result.body.clear();
    return result;
}
