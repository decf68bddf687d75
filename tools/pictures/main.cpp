// quellor-pictures: draws every window of Quellor, in each screen shape and each language, into
// PNG files, without a display. For looking at the program without a device.
//
//   quellor-pictures [--output DIR] [--screens 240x320,...] [--languages en,de,...]
//                    [--only NAME,...] [--list]

#include "core/QuellorApp.h"
#include "platform/sim/SimDevice.h"
#include "testing/ManualTimerDriver.h"
#include "testing/qt/ScriptedModalRunner.h"
#include "tools/pictures/PictureSubjects.h"
#include "ui/framework/Dialog.h"
#include "ui/framework/WindowContext.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>

#include <iostream>
#include <map>
#include <string>
#include <vector>

using namespace quellor;

namespace {

// The offset each language code selects, passed to SetLanguageOffset; --languages accepts only
// these keys.
const std::map<std::string, int> kLanguages = {
    {"en", 0}, {"de", 1000}, {"fr", 2000}, {"es", 3000}, {"it", 4000}, {"tr", 5000},
};
// A std::map iterates its keys alphabetically (de before en), so this array keeps the default
// drawing order with en first.
const char* const kLanguageOrder[] = {"en", "de", "fr", "es", "it", "tr"};

// With no arguments, every language is drawn at four screen shapes into "pictures".
struct Options {
    QString output = QStringLiteral("pictures");
    std::vector<std::pair<int, int>> screens = {{240, 320}, {320, 240}, {240, 240}, {1280, 800}};
    std::vector<std::string> languages{std::begin(kLanguageOrder), std::end(kLanguageOrder)};
    // An empty list means every subject is drawn.
    std::vector<std::string> only;
    bool list = false;
};

// Splits at commas and drops empty pieces, so "en,,de," gives en and de, and "" gives nothing.
// Spaces are not trimmed.
std::vector<std::string> Split(const std::string& text)
{
    std::vector<std::string> parts;
    std::string part;
    // The added comma lets the last piece be stored by the same branch as the others.
    for (char c : text + ",") {
        if (c == ',') {
            if (!part.empty())
                parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    return parts;
}

// It returns 2 so that main can return the result directly as the exit status.
int Usage(const std::string& problem)
{
    if (!problem.empty())
        std::cerr << "quellor-pictures: " << problem << "\n";
    std::cerr << "usage: quellor-pictures [--output DIR] [--screens WxH,...] [--languages "
                 "en,de,fr,es,it,tr] [--only NAME,...] [--list]\n";
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    // The pictures are drawn offscreen whatever display there is.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);

    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Consumes the next argument by advancing i. When the option is last it gives "", which
        // empties --screens, --languages or --output and so reaches the "nothing to draw" check.
        // An empty --only value means every subject.
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : std::string(); };
        if (arg == "--output") {
            options.output = QString::fromStdString(value());
        } else if (arg == "--screens") {
            // The given list replaces the defaults instead of extending them.
            options.screens.clear();
            for (const std::string& screen : Split(value())) {
                int width = 0, height = 0;
                if (!SimScreen::parse(screen, width, height))
                    return Usage("a screen is WIDTHxHEIGHT, not " + screen);
                options.screens.emplace_back(width, height);
            }
        } else if (arg == "--languages") {
            options.languages = Split(value());
            for (const std::string& language : options.languages) {
                // Checking here keeps kLanguages.at below from throwing.
                if (!kLanguages.count(language))
                    return Usage("unknown language " + language);
            }
        } else if (arg == "--only") {
            options.only = Split(value());
        } else if (arg == "--list") {
            options.list = true;
        } else {
            return Usage("unknown argument " + arg);
        }
    }
    if (options.screens.empty() || options.languages.empty() || options.output.isEmpty())
        return Usage("nothing to draw");

    std::vector<PictureSubject> subjects = PictureSubjects();
    // --list prints the names and exits before the --only names are checked.
    if (options.list) {
        for (const PictureSubject& subject : subjects)
            std::cout << subject.name << "\n";
        return 0;
    }
    // A name that matches no subject is an error, so a typo does not quietly draw nothing.
    for (const std::string& name : options.only) {
        if (std::none_of(subjects.begin(), subjects.end(),
                         [&](const PictureSubject& s) { return s.name == name; }))
            return Usage("no window is called " + name + " (--list names them)");
    }

    int written = 0;
    for (const std::string& language : options.languages) {
        for (auto [width, height] : options.screens) {
            // The folders are OUTPUT/LANGUAGE/WxH, e.g. pictures/de/240x320: the first arg fills
            // %1 and %2, the next two fill %3 and %4.
            QString folder = QStringLiteral("%1/%2/%3x%4")
                                 .arg(options.output, QString::fromStdString(language))
                                 .arg(width)
                                 .arg(height);
            // mkpath also makes the missing parent folders; a failure exits with 1, apart from
            // usage errors' 2.
            if (!QDir().mkpath(folder)) {
                std::cerr << "quellor-pictures: cannot make " << folder.toStdString() << "\n";
                return 1;
            }
            for (const PictureSubject& subject : subjects) {
                if (!options.only.empty() && std::find(options.only.begin(), options.only.end(),
                                                       subject.name) == options.only.end())
                    continue;
                // Each picture gets a fresh device, app, timer driver and modal runner, so nothing
                // left from one window reaches the next.
                SimDevice device;
                device.simScreen().setSize(width, height);
                CQuellorApp app(device);
                app.SetLanguageOffset(kLanguages.at(language));
                ManualTimerDriver timers;
                ScriptedModalRunner modal;
                WindowContext context(app, timers, modal);
                QString file = folder + "/" + QString::fromStdString(subject.name) + ".png";
                bool saved = false;
                // The handler fills the dialog, grabs it into the PNG and ends it with IDOK. saved
                // stays false unless the handler ran and the save succeeded, which the check after
                // DoModal relies on.
                modal.setDefault([&](CDialog& dialog) {
                    if (subject.fill)
                        subject.fill(dialog, app.GetLanguageOffset());
                    dialog.Invalidate();
                    saved = dialog.grab().save(file);
                    dialog.EndDialog(IDOK);
                });
                std::unique_ptr<CDialog> dialog = subject.make(context);
                // The first failure stops the run with exit 1; pictures already written are kept.
                if (dialog->DoModal() < 0 || !saved) {
                    std::cerr << "quellor-pictures: could not draw " << file.toStdString() << "\n";
                    return 1;
                }
                // Written paths go to stdout and messages to stderr, so stdout lists only files.
                std::cout << file.toStdString() << "\n";
                ++written;
            }
        }
    }
    std::cerr << written << " pictures written to " << options.output.toStdString() << "\n";
    return 0;
}
