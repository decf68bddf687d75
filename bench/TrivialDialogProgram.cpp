// The floor for showing the main window: a Qt program that shows a dialog holding a list of N
// texts like the alarm list's, and says "shown" when the dialog is first painted.
//
//   quellor_trivial_dialog N

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include <cstdio>
#include <cstdlib>

namespace {

class Dialog : public QDialog {
protected:
    void paintEvent(QPaintEvent* event) override
    {
        QDialog::paintEvent(event);
        if (!m_painted) {
            m_painted = true;
            std::fprintf(stderr, "shown\n");
        }
    }

private:
    bool m_painted = false;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 0;
    Dialog dialog;
    dialog.setWindowTitle(QStringLiteral("Trivial"));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("6:00:00 AM"), &dialog));
    auto* list = new QListWidget(&dialog);
    for (int i = 0; i < count; ++i)
        list->addItem(QStringLiteral("%1:%2:00 AM - Alarm %3 -  [Mo] [We] [Fr]")
                          .arg(i / 60 % 12 + 1)
                          .arg(i % 60, 2, 10, QLatin1Char('0'))
                          .arg(i));
    list->setCurrentRow(count - 1);
    layout->addWidget(list);
    dialog.show();
    return app.exec();
}
