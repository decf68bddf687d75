// Every window of the pictures, in every language and screen shape: each control's text, in
// the control's font, fits the room the control gives it. A window joins by being a subject of
// tools/pictures.

#include "core/QuellorApp.h"
#include "platform/sim/SimDevice.h"
#include "testing/ManualTimerDriver.h"
#include "testing/qt/GuiTestSupport.h"
#include "testing/qt/ScriptedModalRunner.h"
#include "tools/pictures/PictureSubjects.h"
#include "ui/framework/Controls.h"
#include "ui/framework/Dialog.h"
#include "ui/framework/WindowContext.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>

#include <gtest/gtest.h>

#include <set>
#include <sstream>

using namespace quellor;

namespace {

struct Screen {
    int width, height;
};
const Screen kScreens[] = {{240, 320}, {320, 240}, {240, 240}, {1280, 800}};
const std::pair<const char*, int> kLanguages[] = {{"en", 0},    {"de", 1000}, {"fr", 2000},
                                                  {"es", 3000}, {"it", 4000}, {"tr", 5000}};

// Texts cut off in windows that their own issues still have to mend, as (subject, control id)
// in any language and shape. Reported, not failed; each entry goes when its window is built.
// The file picker's file types keep theirs: each description lists its patterns, which the
// closed box cannot show whole; its open list is as wide as the longest.
const std::set<std::pair<std::string, int>> kKnownCutOffs = {
    {"file-picker", 1071},
    {"file-picker-files", 1071},
};

QString Shown(QString text)
{
    // A "&" marks the next letter; "&&" shows one "&".
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

struct Misfit {
    int id;
    QString text;
    int needed;
    int room;
};

// The room a control's text has and what it needs, or nothing for a control without text.
std::vector<Misfit> Misfits(QWidget* control)
{
    std::vector<Misfit> out;
    const int id = ControlId(control).value_or(-1);
    const QFontMetrics metrics(control->font());
    auto check = [&](const QString& text, int room) {
        const QString shown = Shown(text);
        if (shown.isEmpty())
            return;
        const int needed = metrics.horizontalAdvance(shown);
        if (needed > room)
            out.push_back({id, shown, needed, room});
    };
    if (auto* button = qobject_cast<QPushButton*>(control)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        check(button->text(), button->style()
                                  ->subElementRect(QStyle::SE_PushButtonContents, &option, button)
                                  .width());
    } else if (qobject_cast<QCheckBox*>(control) || qobject_cast<QRadioButton*>(control)) {
        auto* button = static_cast<QAbstractButton*>(control);
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const bool radio = qobject_cast<QRadioButton*>(control) != nullptr;
        QRect contents = button->style()->subElementRect(
            radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &option, button);
        // A text that wraps has the control's height for its lines.
        const bool wraps = (ControlStyle(control) & 0x2000) != 0; // the multi-line style
        if (wraps) {
            QRect lines = metrics.boundingRect(QRect(0, 0, contents.width(), 10000),
                                               Qt::TextWordWrap, Shown(button->text()));
            if (lines.height() > button->height())
                out.push_back({id, Shown(button->text()), lines.height(), button->height()});
        } else {
            check(button->text(), contents.width());
        }
    } else if (auto* label = qobject_cast<QLabel*>(control)) {
        if (label->textFormat() != Qt::PlainText || label->text().isEmpty())
            return out;
        const QRect room = label->contentsRect();
        if (label->wordWrap()) {
            QRect lines = metrics.boundingRect(QRect(0, 0, room.width(), 10000), Qt::TextWordWrap,
                                               label->text());
            // Wrapped, it needs its lines' height and its longest word's width.
            if (lines.height() > room.height() || lines.width() > room.width())
                out.push_back({id, label->text(), lines.height(), room.height()});
        } else {
            check(label->text(), room.width());
        }
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        QStyleOptionComboBox option;
        option.initFrom(combo);
        const int room =
            combo->style()
                ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo)
                .width();
        // Whichever entry is chosen is shown in the closed box.
        for (int i = 0; i < combo->count(); ++i)
            check(combo->itemText(i), room);
    } else if (auto* group = qobject_cast<QGroupBox*>(control)) {
        check(group->title(), group->width());
    }
    return out;
}

} // namespace

TEST(TextFitTest, EveryControlsTextFitsInEveryLanguageAndShape)
{
    quellor::test::EnsureApplication();
    std::ostringstream failures, known;
    for (const PictureSubject& subject : PictureSubjects()) {
        for (auto [language, offset] : kLanguages) {
            for (Screen screen : kScreens) {
                SimDevice device;
                device.simScreen().setSize(screen.width, screen.height);
                CQuellorApp app(device);
                app.SetLanguageOffset(offset);
                ManualTimerDriver timers;
                ScriptedModalRunner modal;
                WindowContext context(app, timers, modal);
                std::vector<Misfit> misfits;
                modal.setDefault([&](CDialog& dialog) {
                    if (subject.fill)
                        subject.fill(dialog, offset);
                    for (QWidget* control : dialog.controls()) {
                        if (!control->isVisible())
                            continue;
                        for (const Misfit& m : Misfits(control))
                            misfits.push_back(m);
                    }
                    dialog.EndDialog(IDOK);
                });
                std::unique_ptr<CDialog> window = subject.make(context);
                ASSERT_GE(window->DoModal(), 0) << subject.name;
                for (const Misfit& m : misfits) {
                    const bool isKnown = kKnownCutOffs.count({subject.name, m.id}) != 0;
                    (isKnown ? known : failures)
                        << subject.name << " " << language << " " << screen.width << "x"
                        << screen.height << " control " << m.id << ": \"" << m.text.toStdString()
                        << "\" needs " << m.needed << " px, has " << m.room << "\n";
                }
            }
        }
    }
    if (!known.str().empty())
        std::cout << "Cut off, to be mended by their windows' issues:\n" << known.str();
    EXPECT_TRUE(failures.str().empty()) << failures.str();
}
