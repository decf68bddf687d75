#pragma once

#include <QProxyStyle>

namespace quellor {

// The style of a trackbar: the application's, with a groove and a thumb that grow with the
// control, as the platform draws them, so that a trackbar laid out large (a window covering a
// desktop's screen) has a thumb one can see and grab. At ordinary sizes it is the style's own.
class TrackbarStyle final : public QProxyStyle {
    Q_OBJECT
public:
    using QProxyStyle::QProxyStyle;

    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
};

} // namespace quellor
