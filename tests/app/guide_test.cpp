// The user guide inside the program: every link and anchor of the embedded
// pages resolves, every anchor scrolls the guide window to its section, F1
// lands on an existing section from every field and every window, every
// field, pattern label and button carries its one-line tool tip and What's
// This text from the guide, and the find box searches across pages.

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QWhatsThis>

#include <gtest/gtest.h>

#include "app/guide.h"
#include "app/guidewindow.h"
#include "charts/chartwindow.h"
#include "diameter/diame.h"
#include "tests/app/mainwindowfixture.h"

namespace corvane::app {
namespace {

// The top-level windows of the program, by objectName: F1 in each opens window-<objectName>.
const char *const kWindowNames[] = {
    "MainWindow", "Diame",    "GraphBaker",  "GraphGovier",         "Exportar",
    "LineSizing", "frmAbout", "LineProfile", "CompareMeasurements", "CalibrationDialog"};

const QRegularExpression kAnchorLineForTest(QStringLiteral(R"re(^\s*<a id="[^"]+"></a>\s*$)re"));

// The block that carries `anchor` in `document`, or an invalid block.
QTextBlock anchorBlock(const QTextDocument &document, const QString &anchor)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().anchorNames().contains(anchor))
                return block;
    return {};
}

TEST(GuideIndexTest, EveryPageIsEmbeddedContentsFirst)
{
    const GuideIndex guide;
    const QStringList source = QDir(QStringLiteral(CORVANE_GUIDE_DIR)).entryList({QStringLiteral("*.md")});
    ASSERT_FALSE(source.isEmpty());
    EXPECT_EQ(guide.pages().size(), source.size());
    for (const QString &page : source) {
        QFile file(QStringLiteral(CORVANE_GUIDE_DIR "/") + page);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(guide.pageText(page), QString::fromUtf8(file.readAll())) << page.toStdString();
    }
    EXPECT_EQ(guide.pages().value(0), QStringLiteral("README.md"));
}

TEST(GuideIndexTest, EveryLinkAndAnchorResolves)
{
    const GuideIndex guide;
    static const QRegularExpression link(QStringLiteral(R"re(!?\[[^\]]*\]\(([^)\s]+)\))re"));
    static const QRegularExpression inlineCode(QStringLiteral("`[^`]*`"));
    std::map<QString, QString> seen;  // anchor -> page, to find duplicates
    int links = 0;
    for (const QString &page : guide.pages()) {
        for (const QString &anchor : guide.anchors(page)) {
            const auto [it, fresh] = seen.emplace(anchor, page);
            EXPECT_TRUE(fresh) << anchor.toStdString() << " in " << page.toStdString() << " and "
                               << it->second.toStdString();
        }
        bool inFence = false;
        for (QString line : guide.pageText(page).split(QLatin1Char('\n'))) {
            if (line.trimmed().startsWith(QLatin1String("```")))
                inFence = !inFence;
            if (inFence)
                continue;
            line.remove(inlineCode);
            // Markdown passes a tag through as HTML: "<n>" outside code
            // would vanish on a forge and swallow the page in the window.
            static const QRegularExpression tag(QStringLiteral("(^|[^\\\\])</?[A-Za-z][^>]*>"));
            if (!kAnchorLineForTest.match(line).hasMatch()) {
                EXPECT_FALSE(tag.match(line).hasMatch()) << page.toStdString() << ": " << line.toStdString();
            }
            for (auto m = link.globalMatch(line); m.hasNext();) {
                const QString target = m.next().captured(1);
                if (target.contains(QLatin1String("://")) || target.startsWith(QLatin1String("mailto:")))
                    continue;
                ++links;
                SCOPED_TRACE(page.toStdString() + ": " + target.toStdString());
                const QString file = target.section(QLatin1Char('#'), 0, 0);
                const QString fragment = target.section(QLatin1Char('#'), 1);
                const QString path =
                    QDir::cleanPath(QDir(guide.folder()).filePath(file.isEmpty() ? page : file));
                EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
                if (!fragment.isEmpty()) {
                    EXPECT_TRUE(guide.anchors(QFileInfo(path).fileName()).contains(fragment));
                }
            }
        }
    }
    EXPECT_GT(links, 100);
}

TEST(GuideIndexTest, AnchorsAreAttachedToTheBlockAfterThem)
{
    QTextDocument document;
    document.setMarkdown(GuideIndex::prepare(QStringLiteral("<a id=\"first\"></a>\n# One\n\ntext\n\n"
                                                            "<a id=\"a\"></a>\n<a id=\"b\"></a>\n## Two\n"
                                                            "```\n<a id=\"code\"></a>\n```\n")));
    GuideIndex::attachAnchors(document);
    EXPECT_EQ(anchorBlock(document, QStringLiteral("first")).text(), QStringLiteral("One"));
    EXPECT_EQ(anchorBlock(document, QStringLiteral("a")).text(), QStringLiteral("Two"));
    EXPECT_EQ(anchorBlock(document, QStringLiteral("b")).text(), QStringLiteral("Two"));
    EXPECT_FALSE(anchorBlock(document, QStringLiteral("code")).isValid());
    EXPECT_FALSE(document.toPlainText().contains(QLatin1String("@@anchor")));
    EXPECT_TRUE(document.toPlainText().contains(QLatin1String("<a id=\"code\"></a>")));
    EXPECT_EQ(document.begin().text(), QStringLiteral("One"));
}

// Every anchor opens its page with its section at the top of the window
// (or the page scrolled to its end when the section is near the end).
TEST(GuideWindowTest, EveryAnchorScrollsToItsSection)
{
    const GuideIndex guide;
    GuideWindow window(guide);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    int anchors = 0;
    for (const QString &page : guide.pages()) {
        for (const QString &anchor : guide.anchors(page)) {
            SCOPED_TRACE(anchor.toStdString());
            window.openAt(anchor);
            GuideBrowser &browser = window.browser();
            EXPECT_EQ(browser.source().fileName(), page);
            const QTextBlock block = anchorBlock(*browser.document(), anchor);
            ASSERT_TRUE(block.isValid());
            EXPECT_FALSE(block.text().isEmpty());
            const int top = qRound(browser.document()->documentLayout()->blockBoundingRect(block).top());
            const QScrollBar *bar = browser.verticalScrollBar();
            EXPECT_EQ(bar->value(), std::min(top, bar->maximum()));
            EXPECT_FALSE(browser.toPlainText().contains(QLatin1String("@@anchor")));
            ++anchors;
        }
    }
    EXPECT_GT(anchors, 100);
}

TEST(GuideWindowTest, LinksBetweenPagesBackAndForward)
{
    const GuideIndex guide;
    GuideWindow window(guide);
    window.show();
    window.openAt(QString());
    EXPECT_EQ(window.browser().source().fileName(), QStringLiteral("README.md"));
    EXPECT_FALSE(window.browser().source().hasFragment());
    // A link as a click follows it: relative to the page shown.
    window.browser().setSource(QUrl(QStringLiteral("messages.md#refused-entries")));
    EXPECT_EQ(window.browser().source().fileName(), QStringLiteral("messages.md"));
    EXPECT_TRUE(anchorBlock(*window.browser().document(), QStringLiteral("refused-entries")).isValid());
    EXPECT_GT(window.browser().verticalScrollBar()->value(), 0);
    window.browser().backward();
    EXPECT_EQ(window.browser().source().fileName(), QStringLiteral("README.md"));
    window.browser().forward();
    EXPECT_EQ(window.browser().source().fileName(), QStringLiteral("messages.md"));
}

TEST(GuideWindowTest, FindSearchesThisPageThenTheOthers)
{
    const GuideIndex guide;
    GuideWindow window(guide);
    window.show();
    window.openAt(QString());
    // Only the messages page quotes this message.
    EXPECT_TRUE(window.findNext(QStringLiteral("A line number shall be assume")));
    EXPECT_EQ(window.browser().source().fileName(), QStringLiteral("messages.md"));
    EXPECT_EQ(window.browser().textCursor().selectedText(), QStringLiteral("A line number shall be assume"));
    // Found again after wrapping around the guide.
    EXPECT_TRUE(window.findNext(QStringLiteral("A line number shall be assume")));
    EXPECT_EQ(window.browser().source().fileName(), QStringLiteral("messages.md"));
    EXPECT_FALSE(window.findNext(QStringLiteral("no page says xyzzy")));
    EXPECT_FALSE(window.findNext(QStringLiteral("@@anchor")));
}

class GuideMainWindowTest : public testing::MainWindowFixture {
protected:
    // The section the shared guide window shows.
    QString shownAnchor()
    {
        GuideWindow *guide = window->help().guideWindow();
        if (!guide || !guide->isVisible())
            return QString();
        return guide->browser().source().fragment();
    }

    void pressF1(QWidget *widget)
    {
        widget->setFocus(Qt::TabFocusReason);
        QTest::keyClick(widget, Qt::Key_F1);
    }
};

TEST_F(GuideMainWindowTest, F1OnEveryFieldOpensItsSection)
{
    const GuideIndex &guide = window->help().index();
    for (int i = 0; i < kInputFieldCount + kResultFieldCount; ++i) {
        fields::Field &field =
            i < kInputFieldCount ? window->inputField(i) : window->resultField(i - kInputFieldCount);
        const std::string_view name =
            i < kInputFieldCount ? engine::kInputFields[i].name : engine::kResults[i - kInputFieldCount].name;
        const QString anchor =
            QStringLiteral("field-") + QString::fromUtf8(name.data(), qsizetype(name.size()));
        SCOPED_TRACE(anchor.toStdString());
        pressF1(valueBox(field));
        EXPECT_EQ(shownAnchor(), anchor);
        EXPECT_EQ(guide.pageOf(anchor), QStringLiteral("fields.md"));
        // The unit box belongs to the same field.
        if (auto *units = field.widget()->findChild<QComboBox *>(); units && units->isVisible()) {
            window->help().closeGuide();
            pressF1(units);
            EXPECT_EQ(shownAnchor(), anchor);
        }
    }
    for (const char *label : {"Label18", "Label19", "Label20"}) {
        const QString anchor = helpAnchorFor(window->findChild<QLabel *>(QLatin1String(label)));
        EXPECT_TRUE(anchor.startsWith(QLatin1String("field-pattern"))) << label;
        EXPECT_TRUE(guide.pageOf(anchor)) << anchor.toStdString();
    }
    EXPECT_EQ(helpAnchorFor(window->findChild<QLabel *>(QStringLiteral("Label18"))),
              QStringLiteral("field-patternBaker"));
    EXPECT_EQ(helpAnchorFor(window->findChild<QLabel *>(QStringLiteral("Label19"))),
              QStringLiteral("field-patternGovier"));
    // Elsewhere on the main window: its own section.
    pressF1(window->findChild<QPushButton *>(QStringLiteral("Command3")));
    EXPECT_EQ(shownAnchor(), QStringLiteral("window-MainWindow"));
    pressF1(nombre());
    EXPECT_EQ(shownAnchor(), QStringLiteral("window-MainWindow"));
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(GuideMainWindowTest, EveryWindowHasASection)
{
    const GuideIndex &guide = window->help().index();
    for (const char *name : kWindowNames)
        EXPECT_EQ(guide.pageOf(QStringLiteral("window-") + QLatin1String(name)), QStringLiteral("windows.md"))
            << name;
}

TEST_F(GuideMainWindowTest, F1InOtherWindowsOpensTheirSection)
{
    // A chart window, which knows nothing of the guide.
    window->findChild<QPushButton *>(QStringLiteral("Command7"))->click();
    QWidget *baker = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("GraphBaker") && w->isVisible())
            baker = w;
    ASSERT_TRUE(baker);
    QApplication::setActiveWindow(baker);
    QTest::keyClick(baker, Qt::Key_F1);
    EXPECT_EQ(shownAnchor(), QStringLiteral("window-GraphBaker"));

    // The modal windows, F1 while they are up: the guide opens as a window
    // of the dialog, which a modal dialog does not block.
    QString seen;
    dialogs.onModal = [&seen](QDialog &dialog) {
        dialog.setWindowModality(Qt::ApplicationModal);  // as exec() shows it
        dialog.show();
        QTest::keyClick(&dialog, Qt::Key_F1);
        auto *guide = dialog.findChild<GuideWindow *>();
        seen = guide && guide->isVisible() ? guide->browser().source().fragment() : QString();
        return int(QDialog::Rejected);
    };
    window->findChild<QAction *>(QStringLiteral("Abban"))->trigger();
    EXPECT_EQ(seen, QStringLiteral("window-frmAbout"));
    window->findChild<QAction *>(QStringLiteral("LineSizing"))->trigger();
    EXPECT_EQ(seen, QStringLiteral("window-LineSizing"));
    window->Command2_Click();
    EXPECT_EQ(seen, QStringLiteral("window-Diame"));
    dialogs.onModal = nullptr;
}

TEST_F(GuideMainWindowTest, HelpMenuOpensTheContentsAndAbout)
{
    QStringList titles;
    for (QAction *action : window->menuBar()->actions())
        titles << action->text().remove(QLatin1Char('&'));
    EXPECT_EQ(titles.last(), QStringLiteral("Help"));
    auto *help = window->findChild<QMenu *>(QStringLiteral("HelpMenu"));
    ASSERT_TRUE(help);
    QStringList entries;
    for (QAction *action : help->actions())
        entries << action->objectName();
    EXPECT_EQ(entries, (QStringList{QStringLiteral("UserGuide"), QStringLiteral("Abban")}));
    QAction *guide = window->findChild<QAction *>(QStringLiteral("UserGuide"));
    EXPECT_EQ(guide->shortcut(), QKeySequence(Qt::Key_F1));
    guide->trigger();
    ASSERT_TRUE(window->help().guideWindow());
    EXPECT_EQ(window->help().guideWindow()->browser().source().fileName(), QStringLiteral("README.md"));
    // Exit closes the guide with the program.
    window->close();
    EXPECT_FALSE(window->help().guideWindow()->isVisible());
}

TEST_F(GuideMainWindowTest, EveryFieldLabelAndButtonHasItsHelpFromTheGuide)
{
    std::vector<QWidget *> controls;
    for (int i = 0; i < kInputFieldCount; ++i)
        controls.push_back(window->inputField(i).widget());
    for (int i = 0; i < kResultFieldCount; ++i)
        controls.push_back(window->resultField(i).widget());
    for (const char *label : {"Label18", "Label19", "Label20"})
        controls.push_back(window->findChild<QLabel *>(QLatin1String(label)));
    const QList<QPushButton *> buttons = window->findChild<QWidget *>(QStringLiteral("client"))
                                             ->findChildren<QPushButton *>(Qt::FindDirectChildrenOnly);
    EXPECT_EQ(buttons.size(), 8);
    controls.insert(controls.end(), buttons.begin(), buttons.end());
    for (QWidget *control : controls) {
        SCOPED_TRACE(control->objectName().toStdString());
        EXPECT_FALSE(control->toolTip().isEmpty());
        EXPECT_FALSE(control->toolTip().contains(QLatin1Char('\n')));
        EXPECT_LT(control->toolTip().size(), 200);
        EXPECT_FALSE(control->whatsThis().isEmpty());
    }
    // One text per field: the first sentence of its section with its unit.
    EXPECT_EQ(window->inputField(7).widget()->toolTip(),
              QStringLiteral("Internal diameter of the pipe. Symbol, SI unit: D, m."));
    EXPECT_TRUE(window->inputField(7).widget()->whatsThis().contains(QLatin1String("Pipe Characteristics")));
    EXPECT_EQ(window->resultField(0).widget()->toolTip(),
              QStringLiteral(
                  "Frictional pressure gradient by the VDI method for a horizontal pipe. SI unit: Pa/m."));
    EXPECT_TRUE(window->findChild<QPushButton *>(QStringLiteral("Command1"))
                    ->toolTip()
                    .startsWith(QLatin1String("Commits the number being typed")));
}

TEST_F(GuideMainWindowTest, ShiftF1ShowsTheFieldsWhatsThis)
{
    QLineEdit *box = valueBox(window->inputField(0));
    box->setFocus(Qt::TabFocusReason);
    QTest::keyClick(box, Qt::Key_F1, Qt::ShiftModifier);
    bool shown = false;
    for (QWidget *w : QApplication::topLevelWidgets())
        shown = shown || (w->inherits("QWhatsThat") && w->isVisible());
    EXPECT_TRUE(shown);
    QWhatsThis::hideText();
    EXPECT_FALSE(window->help().guideWindow());
}

}  // namespace
}  // namespace corvane::app
