// The migration window as its hidden menu entries open it: each entry sets the phase and
// loads the window, whose load runs that phase; an entry chosen while the window is still
// open only shows it again and runs nothing.

#include "integration/QV_tambrix.h"
#include "shell/menu_dispatch.h"
#include "shell/window_registry.h"
#include "tests/integration/migration_fixture.h"

namespace kv::test::migration {
namespace {

class NoHost : public shell::MenuHost {
public:
    void showInvoiceChooser() override {}
    void hideInvoiceChooser() override {}
    int invoiceChooserOption() const override { return 0; }
    void runRoutine(const QString&) override {}
};

class TambrixEntries : public MigrationFixture {
protected:
    void SetUp() override {
        MigrationFixture::SetUp();
        reg().closeAll();
        reg().clearFactories();
        reg().add(QStringLiteral("QV_tambrix"), [] { return new integration::QV_tambrix; });
    }
    void TearDown() override {
        reg().closeAll();
        reg().clearFactories();
        MigrationFixture::TearDown();
    }
    static WindowRegistry& reg() { return WindowRegistry::instance(); }
    void choose(const char* entry) {
        messages_->clear();
        messages_->answer(ui::Answer::Yes);
        shell::dispatch_menu_entry(QString::fromLatin1(entry), &host_);
        settle();
    }
    NoHost host_;
};

TEST_F(TambrixEntries, EachEntryRunsItsPhaseOnceWhileTheWindowStaysOpen) {
    choose("mnu_tambrix_3");
    EXPECT_EQ(gv().typ_int, "3");
    auto* w = qobject_cast<integration::QV_tambrix*>(reg().loaded(QStringLiteral("QV_tambrix")));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), "Form1");
    EXPECT_TRUE(w->outcome().ran);
    EXPECT_EQ(w->outcome().unitsCopied, 50);
    ASSERT_EQ(messages_->texts().size(), 2);
    EXPECT_TRUE(messages_->texts().front().startsWith("Migration TAMBRIX, phase 3 : "));
    EXPECT_TRUE(messages_->texts().front().contains("produit_KOD.mdb"));
    EXPECT_EQ(messages_->last(), "fin");
    for (const char* name : {"Data1", "Data2", "Data3", "Data4", "Data5", "Data6", "Data7"})
        EXPECT_NE(find<QWidget>(w, QString::fromLatin1(name)), nullptr);
    // The window fits the laptop screen.
    EXPECT_LE(w->frameGeometry().width(), 1366);
    EXPECT_LE(w->frameGeometry().height(), 768);

    // Still open: phase 8 does not run.
    choose("mnu_tambrix_8");
    EXPECT_TRUE(messages_->texts().isEmpty());
    EXPECT_EQ(count("select count(*) from main.strproduit"), 60);

    // Closed, then chosen again: the window loads anew and runs phase 8.
    w->close();
    settle();
    choose("mnu_tambrix_8");
    EXPECT_EQ(count("select count(*) from main.strproduit"), 10);
    EXPECT_EQ(count("select count(*) from main.strproduit where num_dep <> '001'"), 0);
}

// Phase 4 has an entry of its own: the administrator of the company runs it; another profile
// is refused by the entry, and nothing is loaded or moved.
TEST_F(TambrixEntries, PhaseFourRunsThroughItsEntryForTheAdministratorOnly) {
    const QString kept = gv().user_profil;
    gv().user_profil = QStringLiteral("COM");
    gv().typ_int.clear();
    const int before = count("select count(*) from main.strproduit");
    choose("mnu_tambrix_4");
    EXPECT_EQ(messages_->texts(), QStringList{"vous n'avez d'habilitation pour ce choix..."});
    EXPECT_EQ(reg().loaded(QStringLiteral("QV_tambrix")), nullptr);
    EXPECT_TRUE(gv().typ_int.isEmpty());
    EXPECT_EQ(count("select count(*) from main.strproduit"), before);

    gv().user_profil = kept;
    choose("mnu_tambrix_4");
    EXPECT_EQ(gv().typ_int, "4");
    auto* w = qobject_cast<integration::QV_tambrix*>(reg().loaded(QStringLiteral("QV_tambrix")));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->outcome().ran) << w->outcome().error.toStdString();
    ASSERT_FALSE(messages_->texts().isEmpty());
    EXPECT_TRUE(messages_->texts().front().startsWith("Migration TAMBRIX, phase 4 : ")) << messages_->texts().front().toStdString();
    EXPECT_EQ(messages_->last(), "fin");
}

}  // namespace
}  // namespace kv::test::migration
