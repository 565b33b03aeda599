// Takes the pictures of the user guide from the real program: the main
// window, its menus and lists, the other windows and the guide window, each
// driven as a user would and grabbed from the screen (the X root window
// under Xvfb, cropped to the window and its open popup). Dialogs go through
// the scripted dialog interface, so nothing waits for a click.
//
//   guide_screenshots OUTPUT_FOLDER      (run by scripts/guide_screenshots.sh)

#include <fstream>
#include <vector>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextStream>
#include <QToolTip>

#include "app/guidewindow.h"
#include "app/mainwindow.h"
#include "fields/field.h"
#include "fields/fieldfactory.h"
#include "matching/matchingwindow.h"
#include "profile/profilewindow.h"
#include "profile/route.h"
#include "tests/support/scripteddialogs.h"

namespace {

using corvane::app::MainWindow;

QDir g_out;
int g_failures = 0;

void settle()
{
    for (int i = 0; i < 10; ++i) {
        QApplication::processEvents();
        QTest::qWait(30);
    }
}

// Grabs the screen inside `area` into OUTPUT_FOLDER/name.
void shot(const QRect &area, const char *name)
{
    settle();
    const QPixmap picture =
        QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    if (picture.isNull() || !picture.save(g_out.filePath(QLatin1String(name)), "PNG")) {
        QTextStream(stderr) << "guide_screenshots: could not take " << name << '\n';
        ++g_failures;
    }
}

void shot(QWidget *window, const char *name, const QRect &also = {})
{
    settle();
    shot(window->frameGeometry().united(also), name);
}

void type(MainWindow &window, int index, const QString &text)
{
    auto *box = window.inputField(index).widget()->findChild<QLineEdit *>(QStringLiteral("Texto"));
    box->setFocus(Qt::MouseFocusReason);
    box->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Tab);
}

void pickUnit(MainWindow &window, int index, const QString &symbol)
{
    auto *units = window.inputField(index).widget()->findChild<QComboBox *>();
    const int position = units->findText(symbol);
    if (position >= 0)
        (void)window.inputField(index).setProperty(corvane::fields::kMagDef, qint16(position));
}

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale::c());
    if (argc != 2) {
        QTextStream(stderr) << "usage: guide_screenshots OUTPUT_FOLDER\n";
        return 2;
    }
    g_out = QDir(QString::fromLocal8Bit(argv[1]));
    g_out.mkpath(QStringLiteral("."));

    corvane::ui::testing::ScriptedDialogs dialogs;
    corvane::fields::FieldFactory factory(QCoreApplication::applicationDirPath());
    QString error;
    const std::unique_ptr<MainWindow> window = MainWindow::create(factory, dialogs, &error);
    if (!window) {
        QTextStream(stderr) << "guide_screenshots: " << error << '\n';
        return 1;
    }
    window->move(0, 0);
    window->show();
    QApplication::setActiveWindow(window.get());
    shot(window.get(), "getting-started-01-start.png");

    // The Units menu open on "SI units".
    QMenu *units = window->findChild<QMenu *>(QStringLiteral("conf"));
    const QRect unitsTitle = window->menuBar()->actionGeometry(units->menuAction());
    units->popup(window->menuBar()->mapToGlobal(unitsTitle.bottomLeft()));
    units->setActiveAction(window->findChild<QAction *>(QStringLiteral("confSI")));
    shot(window.get(), "getting-started-02-units.png", units->geometry());
    units->close();

    // The line of the getting-started page, typed.
    window->confSI_Click();
    for (int i : {2, 3})
        pickUnit(*window, i, QStringLiteral("kPa"));
    for (int i : {5, 12})
        pickUnit(*window, i, QStringLiteral("cp"));
    auto *name = window->findChild<QComboBox *>(QStringLiteral("Nombre"));
    name->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(name, QStringLiteral("Air-water, 3 in Sch 40, 5 bar(g)"));
    const char *values[] = {"2",      "293.15", "500",      "101.325", "998", "1",     "0.072",
                            "0.0779", "0.0055", "0.000046", "0",       "7",   "0.018", "0.03"};
    for (int i = 0; i < corvane::app::kInputFieldCount; ++i)
        type(*window, i, QLatin1String(values[i]));
    window->findChild<QPushButton *>(QStringLiteral("Command1"))->setFocus();
    shot(window.get(), "getting-started-03-typed.png");

    window->Command1_Click();
    shot(window.get(), "getting-started-04-calculated.png");
    shot(window.get(), "main-window.png");

    // The charts, the Baker one also with its marker's tool tip.
    window->Command7_Click();
    QWidget *baker = QApplication::activeWindow();
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("GraphBaker"))
            baker = w;
    baker->move(0, 0);
    shot(baker, "baker-chart.png");
    if (auto *marker = baker->findChild<QWidget *>(QStringLiteral("Pt"))) {
        QToolTip::showText(marker->mapToGlobal(QPoint(-260, 12)), marker->toolTip(), marker);
        settle();
        QRect tip;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->inherits("QTipLabel") && w->isVisible())
                tip = w->geometry();
        shot(baker, "getting-started-05-baker.png", tip);
        QToolTip::hideText();
    }
    baker->close();
    window->Command8_Click();
    // Found first, shot after: a shot lets events run, and a window closed
    // meanwhile (the Baker chart, the tool tip) would leave the list.
    QWidget *govier = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("GraphGovier"))
            govier = w;
    if (govier) {
        govier->move(0, 0);
        shot(govier, "govier-chart.png");
        govier->close();
    }

    // The line defined, and the list open.
    window->Command3_Click();
    name->showPopup();
    settle();
    shot(window.get(), "getting-started-06-defined.png", name->view()->window()->geometry());
    name->hidePopup();

    // The first Save asks for a name: the file dialog, as QtDialogs shows it.
    {
        QFileDialog save(window.get(), QStringLiteral("Saving Corvane file"), QDir::tempPath(),
                         QStringLiteral("Corvane files (*.cvn)"));
        save.setAcceptMode(QFileDialog::AcceptSave);
        save.setOption(QFileDialog::DontUseNativeDialog);
        save.selectFile(QStringLiteral("plant"));
        save.move(0, 0);
        save.show();
        shot(&save, "getting-started-07-save.png");
    }

    // The export's job name, the diameter selection and the line sizing,
    // each shown as its button opens it.
    dialogs.onModal = [](QDialog &dialog) {
        dialog.move(0, 0);
        dialog.show();
        const QString name = dialog.objectName();
        if (name == QLatin1String("Exportar")) {
            if (auto *job = dialog.findChild<QLineEdit *>(QStringLiteral("Job")))
                job->setText(QStringLiteral("Unit 200"));
            shot(&dialog, "getting-started-08-export.png");
        } else if (name == QLatin1String("Diame")) {
            auto *size = dialog.findChild<QComboBox *>(QStringLiteral("DN"));
            auto *schedule = dialog.findChild<QComboBox *>(QStringLiteral("CED"));
            size->setCurrentIndex(size->findText(QStringLiteral("8")));
            schedule->setCurrentIndex(schedule->findText(QStringLiteral("Sch40")));
            shot(&dialog, "diameter-window.png");
        } else if (name == QLatin1String("LineSizing")) {
            dialog.resize(1100, 760);
            shot(&dialog, "line-sizing.png");
        } else if (name == QLatin1String("LineProfile")) {
            // The example's hilly route at a tenth of its size: 1 km of
            // 50 m legs, which the line's 5 bar(g) can carry.
            std::ifstream file("data/examples/hilly-route.csv", std::ios::binary);
            std::vector<corvane::profile::RoutePoint> route = corvane::profile::ReadRouteCsv(file).points;
            for (corvane::profile::RoutePoint &point : route) {
                point.distance /= 10;
                point.elevation /= 10;
            }
            auto &profile = static_cast<corvane::profile::ProfileWindow &>(dialog);
            profile.routeModel().setRoute(route);
            dialog.resize(1180, 860);
            shot(&dialog, "line-profile.png");
        } else if (name == QLatin1String("CompareMeasurements")) {
            auto &matching = static_cast<corvane::matching::MatchingWindow &>(dialog);
            if (!matching.openFile(QStringLiteral("data/examples/matching-synthetic.csv")))
                ++g_failures;
            dialog.resize(1180, 800);
            shot(&dialog, "matching-window.png");
        }
        dialog.hide();
        return int(QDialog::Rejected);
    };
    window->Command6_Click();
    window->Command2_Click();
    window->LineSizing_Click();
    window->LineProfile_Click();
    window->CompareMeasurements_Click();

    // The guide window on the Beggs-Brill gradient.
    corvane::app::GuideWindow &guide =
        window->help().showGuide(QStringLiteral("method-dpBeggsBrill"), window.get());
    guide.move(0, 0);
    guide.resize(900, 640);
    guide.openAt(QStringLiteral("method-dpBeggsBrill"));
    shot(&guide, "guide-window.png");
    window->help().closeGuide();

    dialogs.answers.clear();
    dialogs.answers.push_back(corvane::ui::Answer::Discard);
    window->close();
    return g_failures == 0 ? 0 : 1;
}
