// 商品マスター as a clerk or head office's administrator uses it: opened from the file menu,
// the chain's server typed in, the connection checked, a shop's own file copied to the server,
// and the choice kept and used at once. The dialog is real and modal, driven through
// activeModalWidget(); the file dialog and the messages answer from a script. The server is
// the private PostgreSQL server of the build folder (scripts/test-postgres.sh).
#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStatusBar>

#include "EditorFixture.h"
#include "MasterDialog.h"
#include "ModalDialogs.h"
#include "ProductMaster.h"
#include "TestPostgres.h"
#include "UserFiles.h"

using namespace zukaro;
using namespace zukaro::testing;

namespace {

QString textOf(const QWidget& d, const char* name) {
    return d.findChild<QLabel*>(QString::fromUtf8(name))->text();
}

void click(const QWidget& d, const char* name) {
    QTest::mouseClick(d.findChild<QAbstractButton*>(QString::fromUtf8(name)), Qt::LeftButton);
}

void chooseServer(const QWidget& d, const QString& address) {
    // On its round mark: a radio button takes clicks on its mark and its text only.
    auto* server = d.findChild<QRadioButton*>(u"サーバー"_qs);
    QTest::mouseClick(server, Qt::LeftButton, {}, QPoint(8, server->height() / 2));
    auto* field = d.findChild<QLineEdit*>(u"接続先"_qs);
    field->clear();
    QTest::keyClicks(field, address);
}

}  // namespace

class TestMasterDialog : public QObject {
    Q_OBJECT
    EditorFixture ui_;
    QTemporaryDir home_;
    std::unique_ptr<TestPostgres> server_;
    std::unique_ptr<ProductMaster> master_;

private slots:
    void initTestCase() {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home_.filePath("config")));
        qputenv("XDG_DATA_HOME", QFile::encodeName(home_.filePath("data")));
        server_ = std::make_unique<TestPostgres>();
        QVERIFY2(server_->ready(), qPrintable(server_->error()));
    }
    void init() {
        ui_.reset();
        QVERIFY(ui_.open());
        QVERIFY(saveMasterAddress({}).isEmpty());
        master_ = std::make_unique<ProductMaster>(productMasterPath());
        ui_.window->setProductMaster(master_.get());
    }
    void cleanup() {
        ui_.reset();
        master_.reset();
    }

    // Head office's administrator points the program at the chain's server, checks it, copies
    // the shop's old file there and saves: the program's master is the server from then on,
    // and it is what the next start chooses.
    void pointsTheProgramAtTheChainsServer() {
        const MasterLocation chain = server_->location(server_->createDatabase(), server_->office);
        const QString file = home_.filePath("店の商品マスタ.sqlite");
        QVERIFY(ProductMaster(file)
                    .importRows({{2, "4901234567894", "カトー製菓", "ポテトチップス", "60g", "",
                                  "128", 1, 8},
                                 {3, "49012348", "髙橋", "のり", "", "", "98", 1, {}}})
                    .ok);
        ui_.dialogs.script({.path = file});
        QStringList seen;
        whenShown<MasterDialog>([&](MasterDialog& d) {
            seen << QString::number(d.findChild<QRadioButton*>(u"ファイル"_qs)->isChecked());
            chooseServer(d, chain.address());
            click(d, "接続を確かめる");
            seen << textOf(d, "接続の結果");
            click(d, "SQLiteから取り込む");
            seen << textOf(d, "接続の結果");
            click(d, "接続を確かめる");
            seen << textOf(d, "接続の結果");
            click(d, "保存");
        });
        ui_.window->controls().商品マスター->trigger();
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QCOMPARE(seen, (QStringList{"1", "つながりました。商品 0 件、リストを登録できます。",
                                    "「" + file + "」の商品を 2 件追加、0 件更新しました。",
                                    "つながりました。商品 2 件、リストを登録できます。"}));
        QCOMPARE(master_->location(), chain);
        QCOMPARE(master_->lookup("49012348").product->maker, "髙橋");
        QCOMPARE(savedMasterAddress(), chain.address());
        QCOMPARE(*chosenMaster().location, chain);
        QCOMPARE(ui_.window->statusBar()->currentMessage(),
                 "商品マスタを " + chain.describe() + " にしました。");
    }

    // A shop's login is told it only reads; an address with a password is refused, said, not
    // kept anywhere, and the dialog stays for the clerk to put it right; キャンセル changes
    // nothing.
    void shopLoginAndAPassword() {
        const MasterLocation shop = server_->location(server_->createDatabase(), server_->shop);
        QVERIFY(ProductMaster(server_->location(shop.database, server_->office)).open().ok);
        QStringList seen;
        whenShown<MasterDialog>([&](MasterDialog& d) {
            chooseServer(d, shop.address());
            click(d, "接続を確かめる");
            seen << textOf(d, "接続の結果");
            chooseServer(d, "postgresql://zukaro_shop:s3cret@db.example.jp/zukaro");
            click(d, "保存");
            seen << QString::number(d.isVisible()) << textOf(d, "接続の結果");
            click(d, "キャンセル");
        });
        ui_.window->controls().商品マスター->trigger();
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        const QString refused =
            "商品マスタの接続先にパスワードは書けません。パスワードは "
            "~/.pgpass（パスワードファイル）か環境変数 PGPASSWORD に書いて"
            "ください。";
        QCOMPARE(seen, (QStringList{"つながりました。商品 0 件、このログインでは読むだけです "
                                    "(リストは登録されません)。",
                                    "1", refused}));
        QCOMPARE(ui_.shownTexts(), QStringList{"商品マスター|" + refused});
        QCOMPARE(master_->location(), MasterLocation::sqlite(productMasterPath()));
        QCOMPARE(savedMasterAddress(), QString());
    }
};

QTEST_MAIN(TestMasterDialog)
#include "tst_masterdialog.moc"
