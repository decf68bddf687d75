// The floor for showing the ringing window: a Qt program that shows one empty full-screen
// dialog, says so when it is first painted, and ends.
#include <QApplication>
#include <QDialog>
#include <QPaintEvent>
#include <QTimer>

#include <cstdio>

namespace {

class Shown final : public QDialog {
protected:
    void paintEvent(QPaintEvent* event) override
    {
        QDialog::paintEvent(event);
        if (!m_said) {
            m_said = true;
            std::fprintf(stderr, "dialog is on the screen\n");
            std::fflush(stderr);
            QTimer::singleShot(0, qApp, &QApplication::quit);
        }
    }

private:
    bool m_said = false;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    Shown dialog;
    dialog.showFullScreen();
    return app.exec();
}
