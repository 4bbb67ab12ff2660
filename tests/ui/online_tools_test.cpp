// The online tools against a fake site on 127.0.0.1: the window stays usable while a query runs,
// the answer lands in the controls, unset sites say so, and the page viewer looks characters up.
#include "app/ini_file.h"
#include "app/startup.h"
#include "ui/net/online_runner.h"
#include "ui/net/page_viewer.h"
#include "ui/shell/main_window.h"
#include "ui/widgets/html_view.h"
#include "ui/widgets/text.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

#include <httplib.h>

#include <thread>

#include <sys/stat.h>

using divuza::ui::MainWindow;
using divuza::ui::OnlineRunner;
using divuza::ui::PageViewer;

namespace {

std::string gbk(const QString &s) {
    return divuza::ui::toGbk(s).value();
}

template <typename T> T *child(QObject &parent, const char *name) {
    return parent.findChild<T *>(QString::fromUtf8(name));
}

QString status(MainWindow &w) {
    return child<QLabel>(w, "状态条1_1")->text();
}

} // namespace

class OnlineToolsTest : public QObject {
    Q_OBJECT
    QTemporaryDir home_;
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;

    void setSites(MainWindow &w, bool set) {
        const auto file = w.startResult().dataFolder / divuza::app::kSettingsFile;
        divuza::app::IniFile ini = divuza::app::IniFile::load(file).value_or(divuza::app::IniFile());
        const std::string base = set ? "http://127.0.0.1:" + std::to_string(port_) : std::string();
        for (const char *key : {"算命网站", "星座网站", "字典网站"})
            ini.set(gbk(QStringLiteral("网络")), gbk(QString::fromUtf8(key)), base);
        QVERIFY(ini.save(file));
    }

private slots:
    void initTestCase() {
        QVERIFY(home_.isValid());
        qputenv("XDG_DATA_HOME", QFile::encodeName(home_.filePath("data")));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home_.filePath("config")));
        const auto answer = [](const httplib::Request &req, httplib::Response &res) {
            std::string page;
            if (req.path == "/qinglv/pd_sxxx.asp") {
                std::this_thread::sleep_for(std::chrono::milliseconds(300)); // long enough to see the window work
                page = gbk(QStringLiteral("配对生肖：<font color=blue>A与B</font><br><br><font color=red>好</font>"
                                          "<br><br>互补<br></td></tr>"));
            } else if (req.path.rfind("/fortune/", 0) == 0) {
                page = "<dt><span>" + req.path + "</span></div></div>";
            } else if (req.path == "/search/") {
                page = "<head><meta name=\"robots\"><DIV id=tagContent>online-entry<DIV class=footer>";
            }
            res.set_content(page, "text/html; charset=gb2312");
        };
        server_.Get(".*", answer);
        server_.Post(".*", answer);
        port_ = server_.bind_to_any_port("127.0.0.1");
        QVERIFY(port_ > 0);
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        QTRY_VERIFY(server_.is_running());
    }
    void cleanupTestCase() {
        server_.stop();
        thread_.join();
    }

    void aQueryRunsWhileTheWindowWorks() {
        MainWindow w;
        w.firstActivate();
        setSites(w, true);
        w.showToolPage(3);
        auto *box = child<QPlainTextEdit>(w, "编辑框血型配对");
        auto *go = child<QPushButton>(w, "查看");
        QVERIFY(box && go);
        go->click();
        QCOMPARE(status(w), QStringLiteral("正在查询……"));
        QVERIFY(!go->isEnabled()); // no second request while the first runs
        w.showToolPage(7);         // the window answers meanwhile
        QCOMPARE(OnlineRunner::of(w).running(), 1);
        QTRY_COMPARE(OnlineRunner::of(w).running(), 0);
        QCOMPARE(box->toPlainText(), QStringLiteral("配对血型：A与B\n\n好\n\n互补"));
        QVERIFY(go->isEnabled());
        QCOMPARE(status(w), QStringLiteral("查询完成"));

        // The horoscope of the score page's sign, from the toolbar's "名字评分".
        w.ensurePage(3);
        child<QComboBox>(w, "组合框名字评分月")->setCurrentText(QStringLiteral("06"));
        child<QComboBox>(w, "组合框名字评分日")->setCurrentText(QStringLiteral("21"));
        child<QAction>(w, "名字评分")->trigger();
        QTRY_COMPARE(OnlineRunner::of(w).running(), 0);
        QVERIFY(child<QTextBrowser>(w, "超文本浏览框1")->toPlainText().contains(QStringLiteral("/fortune/Gemini/")));
    }

    void unsetSitesSendNothing() {
        MainWindow w;
        w.firstActivate();
        setSites(w, false);
        w.showToolPage(3);
        auto *answer = child<QPlainTextEdit>(w, "编辑框血型配对");
        const QString before = answer->toPlainText();
        child<QPushButton>(w, "查看")->click();
        QTRY_COMPARE(OnlineRunner::of(w).running(), 0);
        QCOMPARE(status(w), QStringLiteral("查询失败：未设置算命网站"));
        // The answer keeps what it showed; the message and the settings button stand above it.
        QCOMPARE(answer->toPlainText(), before);
        auto *notice = answer->parentWidget()->findChild<QFrame *>(QStringLiteral("网址未设置提示_编辑框血型配对"));
        QVERIFY(notice && !notice->isHidden());
        QVERIFY(notice->findChild<QLabel *>()->text().startsWith(QStringLiteral("未设置算命网站")));
        QVERIFY(notice->findChild<QPushButton *>(QStringLiteral("按钮打开网络设置")));
        // The online tool pages are live.
        for (int entry : {2, 3, 6, 7, 9, 10})
            QVERIFY(!w.ensureToolPage(entry)->findChild<QLabel *>() ||
                    !w.toolPage(entry)->findChild<QLabel *>()->text().contains(QStringLiteral("尚未开通")));
    }

    // A page from the network names local files: none is opened (a device would be read without end,
    // a pipe would block the window), and the page keeps its text.
    void networkPagesLoadNoLocalResource() {
        MainWindow w;
        w.firstActivate();
        child<QAction>(w, "新华字典")->trigger();
        for (int page : {3, 10})
            w.ensurePage(page);
        for (int tool : {8, 11})
            w.ensureToolPage(tool);
        const QString fifo = home_.filePath("pipe");
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        const QString page = QStringLiteral("<p>网页正文</p><img src=\"/dev/zero\"><img src=\"%1\">"
                                            "<img src=\"file://%1\"><link rel=stylesheet href=\"/dev/zero\">")
                                 .arg(fifo);
        for (const char *name :
             {"超文本浏览框1", "超文本浏览框生辰八字", "超文本浏览框2", "超文本浏览框6", "超文本浏览框字典"}) {
            auto *view = qobject_cast<divuza::ui::NetworkPageView *>(child<QTextBrowser>(w, name));
            QVERIFY2(view, name);
            view->setHtml(page);
            view->resize(400, 300);
            view->grab(); // lays the page out, which is when images are asked for
            QVERIFY(view->toPlainText().contains(QStringLiteral("网页正文")));
            const QImage image = view->document()
                                     ->resource(QTextDocument::ImageResource, QUrl(QStringLiteral("/dev/zero")))
                                     .value<QImage>();
            QCOMPARE(image.size(), QSize(1, 1)); // the view's blank, never the device's bytes
        }
    }

    void thePageViewerLooksCharactersUp() {
        MainWindow w;
        w.firstActivate();
        setSites(w, true);
        child<QAction>(w, "新华字典")->trigger();
        QWidget *viewer = child<PageViewer>(w, "新华字典");
        QVERIFY(viewer && viewer->isVisible());
        auto *panel = child<QGroupBox>(*viewer, "分组框1");
        auto *view = child<QTextBrowser>(*viewer, "超文本浏览框字典");
        QVERIFY(panel->isVisible());
        child<QPushButton>(*viewer, "取消")->click();
        QVERIFY(!panel->isVisible());
        child<QPushButton>(*viewer, "搜索汉字")->click();
        QVERIFY(panel->isVisible());

        // A character of the table, then one only the online dictionary has.
        child<QLineEdit>(*viewer, "编辑框1")->setText(QStringLiteral("轩"));
        child<QPushButton>(*viewer, "确定")->click();
        QVERIFY(view->toPlainText().contains(QStringLiteral("xuān")));
        QVERIFY(!panel->isVisible());
        child<QPushButton>(*viewer, "搜索汉字")->click();
        child<QLineEdit>(*viewer, "编辑框1")->setText(QStringLiteral("α"));
        child<QPushButton>(*viewer, "确定")->click();
        QTRY_VERIFY(view->toPlainText().contains(QStringLiteral("online-entry")));

        auto *back = child<QPushButton>(*viewer, "后退");
        auto *forward = child<QPushButton>(*viewer, "前进");
        QVERIFY(back->isEnabled() && !forward->isEnabled());
        back->click();
        QVERIFY(view->toPlainText().contains(QStringLiteral("xuān")));
        QVERIFY(forward->isEnabled());
        forward->click();
        QVERIFY(view->toPlainText().contains(QStringLiteral("online-entry")));
        child<QPushButton>(*viewer, "关闭")->click();
        QTRY_VERIFY(!child<PageViewer>(w, "新华字典"));
    }
};

QTEST_MAIN(OnlineToolsTest)
#include "online_tools_test.moc"
