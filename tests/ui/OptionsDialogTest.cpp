// The options dialog: what it shows of the stored settings, the colour presets and the custom
// colour with its preview, OK and Cancel, and the About box.

#include "ui/main/OptionsDialog.h"
#include "resources/ResourceIds.h"
#include "resources/StringIds.h"
#include "testing/qt/GuiTestSupport.h"
#include "ui/theme/Colours.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace quellor;

namespace {

// Each test runs an options dialog against the fixture's app and reads back both the controls and
// the stored settings.
class OptionsDialogTest : public test::GuiTest {
protected:
    // Runs the dialog with the script inside it; gives the dialog's result.
    int Run(const std::function<void(COptionsDialog&)>& script)
    {
        // The dialog is built fresh for each run, so it shows the settings stored at that moment.
        COptionsDialog options(context);
        modal.expect([&](CDialog&) {
            script(options);
            // A script that leaves the dialog open gets Cancel, so DoModal returns and nothing is
            // stored.
            if (!options.IsEnded())
                options.EndDialog(IDCANCEL);
        });
        return options.DoModal();
    }
    static QComboBox* Combo(COptionsDialog& d, int id) { return d.GetDlgItemAs<QComboBox>(id); }
    static QLineEdit* Edit(COptionsDialog& d, int id) { return d.GetDlgItemAs<QLineEdit>(id); }
    static QStringList Entries(QComboBox* combo)
    {
        QStringList entries;
        for (int i = 0; i < combo->count(); ++i)
            entries << combo->itemText(i);
        return entries;
    }
    static void Choose(COptionsDialog& d, int id, const QString& text)
    {
        QComboBox* combo = Combo(d, id);
        // If the text is not found, findText gives -1 and the combo is cleared. The dialog reacts
        // to the SelChange notification sent next, not to the index change alone.
        combo->setCurrentIndex(combo->findText(text));
        d.SendNotification(id, Notification::SelChange);
    }
    static QColor TextColour(COptionsDialog& d, int id)
    {
        // WindowText is the palette role checked for label contrast.
        return d.GetDlgItem(id)->palette().color(QPalette::WindowText);
    }
};

TEST_F(OptionsDialogTest, ShowsTheStoredColour)
{
    struct Case {
        std::uint32_t colour;
        const char* shown;
        const char *red, *green, *blue;
        bool editable;
    };
    // The edits show red from the low byte: 0x030201 reads 1, 2, 3. A value with its top byte set
    // matches no preset, so it shows as Custom with the same components. Only Custom leaves the
    // edits enabled.
    const Case cases[] = {
        {3947770, "Red", "250", "60", "60", false},
        {0x030201, "Custom", "1", "2", "3", true},
        {0xFF030201, "Custom", "1", "2", "3", true}, // a top byte matches no preset
        {kDefaultBgColor, "Blue", "140", "170", "230", false},
    };
    for (const Case& c : cases) {
        app.SetBgColor(c.colour);
        Run([&](COptionsDialog& d) {
            EXPECT_EQ(Combo(d, IDC_COLOR)->currentText(), c.shown) << c.colour;
            EXPECT_EQ(Edit(d, IDC_RED)->text(), c.red);
            EXPECT_EQ(Edit(d, IDC_GREEN)->text(), c.green);
            EXPECT_EQ(Edit(d, IDC_BLUE)->text(), c.blue);
            EXPECT_EQ(Edit(d, IDC_RED)->isEnabled(), c.editable);
        });
    }
}

TEST_F(OptionsDialogTest, ListsAndLabelsInTheirOrder)
{
    // 5000 selects türk, 2 selects Remove and 1 ticks the end sound, while the unset full-path
    // setting leaves its box clear.
    app.storage().WriteSetting(kSettingLanguage, 5000);
    app.storage().WriteSetting(kSettingDoubleClick, 2);
    app.storage().WriteSetting(kSettingEndSound, 1);
    Run([&](COptionsDialog& d) {
        EXPECT_EQ(Entries(Combo(d, IDC_LANGUAGE)),
                  (QStringList{"deutsch", "english", "español", "française", "italiano", "türk"}));
        EXPECT_EQ(Combo(d, IDC_LANGUAGE)->currentText(), "türk");
        EXPECT_EQ(Entries(Combo(d, IDC_COLOR)),
                  (QStringList{"Custom", "Blue", "Red", "Green", "Pink", "Orange", "Black", "White",
                               "Grey"}));
        EXPECT_EQ(Entries(Combo(d, IDC_DOUBLE_CLICK)), (QStringList{"Activate", "Edit", "Remove"}));
        EXPECT_EQ(Combo(d, IDC_DOUBLE_CLICK)->currentText(), "Remove");
        EXPECT_FALSE(d.GetDlgItemAs<QAbstractButton>(IDC_FULL_PATH)->isChecked());
        EXPECT_TRUE(d.GetDlgItemAs<QAbstractButton>(IDC_END_SOUND)->isChecked());
        EXPECT_EQ(d.GetDlgItemText(IDC_FULL_PATH), "Show full path in file list");
        EXPECT_EQ(d.GetDlgItemText(IDC_END_SOUND), "Play sound after alarm ends:");
        EXPECT_EQ(d.GetDlgItemText(IDC_DOUBLE_CLICK_LABEL), "Double click action:");
        EXPECT_EQ(d.GetDlgItemText(IDOK), "OK");
        EXPECT_EQ(d.GetDlgItemText(IDCANCEL), "Cancel");
    });
    // Stored values that match no entry leave the first.
    app.storage().WriteSetting(kSettingLanguage, 777);
    app.storage().WriteSetting(kSettingDoubleClick, 9);
    Run([&](COptionsDialog& d) {
        EXPECT_EQ(Combo(d, IDC_LANGUAGE)->currentText(), "deutsch");
        EXPECT_EQ(Combo(d, IDC_DOUBLE_CLICK)->currentText(), "Activate");
    });
}

TEST_F(OptionsDialogTest, CustomComponentsPreviewAtOnce)
{
    app.SetBgColor(0x030201);
    Run([&](COptionsDialog& d) {
        struct Case {
            int edit;
            const char* typed;
            const char* kept;
            std::uint32_t colour;
        };
        // Each case types into one edit; the preview builds on the previous case. 300 and the
        // over-long number are clamped to 255, and an empty edit counts 0, so green becomes 00
        // while red stays FF.
        const Case cases[] = {
            {IDC_RED, "300", "255", 0x0302FF},
            {IDC_GREEN, "", "", 0x0300FF}, // empty counts 0
            {IDC_BLUE, "99999999999999999999999", "255", 0xFF00FF},
            {IDC_BLUE, "7", "7", 0x0700FF},
        };
        for (const Case& c : cases) {
            Edit(d, c.edit)->setText(c.typed);
            EXPECT_EQ(Edit(d, c.edit)->text(), c.kept) << c.typed;
            // The work colour and the dialog's background update on every change, before OK.
            EXPECT_EQ(d.workColor(), c.colour) << c.typed;
            EXPECT_EQ(d.palette().color(QPalette::Window), ColorFromValue(c.colour)) << c.typed;
        }
        // With a preset chosen the edits follow it and typing previews nothing.
        Choose(d, IDC_COLOR, "Green");
        // Choosing a preset overwrites the work colour and fills the edits from it, then disables
        // them.
        EXPECT_EQ(d.workColor(), 3328050u);
        EXPECT_EQ(Edit(d, IDC_RED)->text(), "50");
        EXPECT_FALSE(Edit(d, IDC_RED)->isEnabled());
        Choose(d, IDC_COLOR, "Custom");
        EXPECT_TRUE(Edit(d, IDC_RED)->isEnabled());
        // Switching to Custom keeps the preset's components, because they are now in the edits.
        EXPECT_EQ(d.workColor(), 3328050u) << "Custom keeps what the edits hold";
    });
    // The script ends in Cancel, so the preview never reaches the app.
    EXPECT_EQ(app.GetBgColor(), 0x030201u);
}

TEST_F(OptionsDialogTest, TextsTakeTheReadableColour)
{
    // Light backgrounds get the dark text colour and Black gets the light one.
    const std::pair<const char*, QColor> cases[] = {{"White", ColorFromValue(kDarkText)},
                                                    {"Black", ColorFromValue(kLightText)},
                                                    {"Blue", ColorFromValue(kDarkText)}};
    Run([&](COptionsDialog& d) {
        for (auto [preset, text] : cases) {
            Choose(d, IDC_COLOR, preset);
            for (int id : {IDC_LANGUAGE_LABEL, IDC_FULL_PATH, IDC_END_SOUND})
                EXPECT_EQ(TextColour(d, id), text) << preset << " " << id;
        }
    });
}

TEST_F(OptionsDialogTest, CancelStoresNothingAndOkStoresAll)
{
    const auto settings = [&] {
        // Every setting defaults to -1, which shows whether it was ever written.
        return std::vector<int>{app.storage().ReadSetting(kSettingLanguage, -1),
                                app.storage().ReadSetting(kSettingBgColor, -1),
                                app.storage().ReadSetting(kSettingDoubleClick, -1),
                                app.storage().ReadSetting(kSettingFullPath, -1),
                                app.storage().ReadSetting(kSettingEndSound, -1)};
    };
    auto change = [](COptionsDialog& d) {
        Choose(d, IDC_LANGUAGE, "deutsch");
        Choose(d, IDC_COLOR, "Black");
        Choose(d, IDC_DOUBLE_CLICK, "Remove");
        // The full-path box is toggled by a real click at its centre, and the end-sound box is set
        // directly.
        QTest::mouseClick(d.GetDlgItem(IDC_FULL_PATH), Qt::LeftButton, {},
                          d.GetDlgItem(IDC_FULL_PATH)->rect().center());
        d.GetDlgItemAs<QAbstractButton>(IDC_END_SOUND)->setChecked(true);
    };
    EXPECT_EQ(Run([&](COptionsDialog& d) {
                  change(d);
                  d.SendCommand(IDCANCEL);
              }),
              IDCANCEL);
    // Cancel writes none of the five settings and leaves the app's colour and language offset at
    // their defaults.
    EXPECT_EQ(settings(), (std::vector<int>{-1, -1, -1, -1, -1}));
    EXPECT_EQ(app.GetBgColor(), static_cast<std::uint32_t>(kDefaultBgColor));
    EXPECT_EQ(app.GetLanguageOffset(), 0);

    EXPECT_EQ(Run([&](COptionsDialog& d) {
                  change(d);
                  QTest::mouseClick(d.GetDlgItem(IDOK), Qt::LeftButton);
              }),
              IDOK);
    // OK stores deutsch as 1000, Black as 0, Remove as 2, and both ticked boxes as 1, and applies
    // the colour and offset to the app at once.
    EXPECT_EQ(settings(), (std::vector<int>{1000, 0, 2, 1, 1}));
    EXPECT_EQ(app.GetBgColor(), 0u);
    EXPECT_EQ(app.GetLanguageOffset(), 1000);
}

TEST_F(OptionsDialogTest, TheQuestionMarkOpensTheAboutBox)
{
    Run([&](COptionsDialog& d) {
        modal.expect([](CDialog& about) { about.SendCommand(IDOK); });
        d.SendCommand(IDC_ABOUT);
        // Closing the About box leaves the options dialog open.
        EXPECT_FALSE(d.IsEnded());
    });
    // The runs are recorded in the order the dialogs opened: the options dialog first, then the
    // About box inside it.
    EXPECT_EQ(modal.runs(), (std::vector<int>{IDD_OPTIONS, 149}));
}

} // namespace
