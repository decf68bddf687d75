#pragma once

#include "resources/ResourceIds.h"
#include "ui/framework/Dialog.h"

#include <QBrush>

#include <cstdint>

namespace quellor {

// The information window: the program icon, the product name with the version, and OK. It is
// painted in the background colour current when it was made.
class CAboutDialog : public CDialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = IDD_ABOUT;

    explicit CAboutDialog(WindowContext& context, QWidget* parent = nullptr);

protected:
    void DeclareMessageMap(MessageMap& map) override;

private:
    std::uint32_t m_bgColor;
    QBrush m_bgBrush;
};

} // namespace quellor
