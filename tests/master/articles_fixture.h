/*
 * Puts a signed-in installation with known rows under a test and drives one article card through
 * its controls. SetUp calls company(), which clears the shared context, starts scripted messages,
 * creates the installation, seeds it and signs in. A test then stores articles directly through
 * save_article or types them into the card, and reads the result back with count() and article().
 * The card, the message script and the installation belong together: the card goes first whenever
 * they are torn down or replaced.
 */
#pragma once
// A company with the reference rows the article card looks up (VAT codes, families,
// suppliers, LPP and TIPS codes, accounts, coded lists), and helpers to drive the card.

#include "master/QV_artges.h"
#include "platform/ui/datagrid.h"
#include "shell/QV_variable.h"
#include "tests/support/support.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTextEdit>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace kv::test::articles {

class CardTest : public ::testing::Test {
protected:
    void SetUp() override { company(QStringLiteral("KJ"), QStringLiteral("ORTHO SUD")); }
    // The card is deleted while the message script and the installation still exist, then objects
    // queued with deleteLater are destroyed before the script goes. Deleting through w_ does
    // nothing when the card is already gone.
    void TearDown() override {
        delete w_.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        messages_.reset();
    }

    // A new installation of the company, signed in as the administrator (or as `login`).
    void company(const QString& code, const QString& name) {
        // The order matters: no card may outlive the context it was opened in, the script must be
        // in place before anything can ask a question, and the rows are seeded before signing in.
        // A test may call this again to change company in mid-test.
        delete w_.data();
        reset_context();
        messages_.reset();
        messages_.emplace();
        inst_ = std::make_unique<Installation>(code, name);
        seed();
        inst_->signIn();
    }
    // Profile and account names are fixed; only the rights vary. The installation stays the same,
    // so articles stored before the call are still there.
    void sign_in_with_rights(const QString& rights) {
        inst_->addProfile(QStringLiteral("LIM"), QStringLiteral("X"), rights);
        inst_->addAccount(QStringLiteral("lim"), QStringLiteral("pw"), QStringLiteral("LIM"), QStringLiteral("LIM"));
        inst_->signIn(QStringLiteral("lim"));
    }

    // Asks the current installation at each call instead of keeping a handle, so after a second
    // company() the helpers read the new databases.
    db::Database mondrel() const { return inst_->open(QStringLiteral("mondrel.mdb")); }
    db::Database fouach() const { return inst_->open(QStringLiteral("fouach.mdb")); }
    int count(const QString& sql, const QVariantList& params = {}) const {
        return mondrel().scalar(sql, params).toInt();
    }
    // The field name is pasted into the SQL because a column name cannot be bound; the reference
    // is bound.
    QVariant article(const QString& ref, const QString& field) const {
        return mondrel().scalar(QStringLiteral("select %1 from strarticle where art_ref = ?").arg(field), {ref});
    }

    void seed() {
        const auto m = mondrel();
        // Runs one statement per value list; the values bind by position, so their order must
        // follow the column list.
        auto rows = [&](const char* sql, std::initializer_list<QVariantList> values) {
            for (const auto& v : values) m.execute(QString::fromLatin1(sql), v);
        };
        // Code 1 is what store() uses: 114.22 x 1.055 gives 120.50, its price with tax.
        rows("insert into strparfac (par1_cde, par1_tx) values (?, ?)", {{"1", 5.5}, {"2", 20.0}});
        // The first column tells the lists apart: HAN under A is the family store() gives, TIT
        // under J is the label the materials test expects.
        rows("insert into strparam (cod_par, num_par, lib_par, cpt_par) values (?, ?, ?, ?)",
             {{"A", "HAN", "Prothèses de hanche", "707100"}, {"A", "GEN", "Prothèses de genou", ""},
              {"A", "ANC", "Ancillaires", ""}, {"W", "AES", "Aesculor Medical", ""},
              {"J", "TIT", "Titane", ""}, {"J", "CRC", "Chrome-cobalt", ""}, {"M", "III", "Classe III", ""},
              {"Q", "LG1", "Fabricant légal un", ""}, {"T", "1", "Oxyde d'éthylène", ""}});
        // Supplier codes hold six digits, whereas new_card() types "1" and relies on the card to
        // complete it to 000001.
        rows("insert into strfournis (fou_cod, fou_nom, fou_l5) values (?, ?, ?)",
             {{"000001", "ORTHOGENESE SA", "SAINT-PRIEST"}, {"000002", "ARTICULA IMPLANTS", "MONTBONNOT"}});
        // Only the first LPP row carries a TIPS code, 3166107, the one inserted into strpartips
        // just below.
        rows("insert into strlpp (lpp_code, lpp_tips, lpp_lib, lpp_ttc) values (?, ?, ?, ?)",
             {{"3102170", "3166107", "HANCHE, COTYLE METAL-BACK", 120.50},
              {"3137021", "", "HANCHE, INSERT POLYETHYLENE", 30.0},
              {"3184480", "", "GENOU, PROTHESE TOTALE", 100.0}});
        rows("insert into strpartips (cod_tips, lib_tips, ttc_tips) values (?, ?, ?)",
             {{"3166107", "COTYLE TIPS", 110.0}});
        // Accounts live in a database of their own. The account checks depend on these four: two
        // begin with 7, one with 6 and one with 3.
        const auto compta = inst_->open(QStringLiteral("compta.mdb"));
        for (const char* a : {"707100", "707200", "607100", "300000"})
            compta.execute(QStringLiteral("insert into strplan (cpt_aff, cpt_lib) values (?, 'Compte')"),
                           {QString::fromLatin1(a)});
    }

    // An article stored as the card stores it.
    void store(const QString& ref, QVariantMap extra = {}) {
        QVariantMap v{{"art_ref", ref},     {"art_li1", "COTYLE D52"}, {"art_aig", "O"},  {"art_typ", "N"},
                      {"art_hom", "O"},     {"art_ste", "O"},          {"art_nho", "CE1"}, {"art_fam", "HAN"},
                      {"art_fou", "000001"}, {"art_cat", "L"},         {"art_lpp", "3102170"},
                      {"art_tva", "1"},     {"art_pv1", 114.22},       {"art_ttc", 120.5}, {"art_res", 120.5},
                      {"art_tar", "T"},     {"art_rem", "0"},          {"art_min", 0.0},   {"art_pam", 0.0},
                      {"art_dpa", 0.0},     {"art_stk", 0.0},          {"art_cdec", 0.0},  {"art_cdef", 0.0}};
        // insert() replaces an existing key, so a test overrides a default by naming it:
        // {"art_aig", "N"} turns the "O" above into "N".
        for (auto it = extra.cbegin(); it != extra.cend(); ++it) v.insert(it.key(), it.value());
        // A failed ASSERT leaves only this helper and the test goes on. The author ADM and 2
        // January 2025 are the stamps the store tests read back.
        ASSERT_EQ(master::artges::save_article(mondrel(), master::artges::SaveMode::Add, v,
                                               {gv().cod_ste, gv().nom_ste}, QStringLiteral("ADM"),
                                               QDate(2025, 1, 2)),
                  master::artges::SaveOutcome::Saved);
    }

    // w_ follows the card without owning it; delete the former card before opening another, or it
    // stays alive untracked.
    master::QV_artges* open() {
        w_ = new master::QV_artges;
        w_->show();
        return w_;
    }
    // A card that closes through deleteLater exists until its deferred deletion is delivered; w_
    // turns null only then.
    bool closed() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return w_.isNull();
    }

    // Controls of the open card.
    template <typename T = QLineEdit>
    T* c(const QString& name) { return find<T>(w_, name); }
    QString text(const QString& name) { return c(name)->text(); }
    QString label(const QString& name) { return c<QLabel>(name)->text(); }
    // isHidden() looks at the control's own state, so a box inside a hidden frame still counts as
    // shown.
    bool shown(const QString& name) { return !c<QWidget>(name)->isHidden(); }
    ui::DataGrid* grid(const QString& name) { return c<ui::DataGrid>(name); }
    void type(const QString& name, const QString& value) { type_into(w_, name, value); }
    void press(const QString& name) { click(w_, name); }
    // A complete new card, typed box by box through the card's own rules.
    void new_card(const QString& ref) {
        // The button must come first, as it starts the new card. GEN, supplier 1 and 3184480 match
        // seeded rows. Nothing is saved here: the test presses cmdvalide itself.
        press("cmdajout");
        type("txtref", ref);
        type("txtli1", "prothese totale genou");
        type("Txttyp", "n");
        type("Txthom", "o");
        type("txtste", "o");
        type("txtnho", "CE0297");
        type("txtfam", "GEN");
        type("txtfou", "1");
        type("txtlpp", "3184480");
    }
    // Opens the article of a row of the list, answering the modify question.
    void open_row(const QString& ref, ui::Answer answer) {
        auto* g = grid(QStringLiteral("DBGrid1"));
        for (int r = 0; r < g->rowCountShown(); ++r) {
            if (g->valueAt(r, QStringLiteral("art_ref")).toString() != ref) continue;
            g->setCurrentRecord(r);
            // The answer is queued before the row is activated, because the question comes up
            // during that call.
            messages().answer(answer);
            g->activateRow(r);
            return;
        }
        ADD_FAILURE() << "not in the list: " << ref.toStdString();
    }
    // Selects the row of the list holding `ref`.
    void select_row(const QString& ref) {
        // Unlike open_row(), a missing reference records no failure and leaves the selection as it
        // was.
        auto* g = grid(QStringLiteral("DBGrid1"));
        for (int r = 0; r < g->rowCountShown(); ++r)
            if (g->valueAt(r, QStringLiteral("art_ref")).toString() == ref) g->setCurrentRecord(r);
    }

    // Valid from company() until TearDown; outside that span the optional is empty.
    ScriptedMessages& messages() { return *messages_; }

    // Members are destroyed in reverse order, so the installation goes last.
    std::unique_ptr<Installation> inst_;
    std::optional<ScriptedMessages> messages_;
    QPointer<master::QV_artges> w_;
};

}  // namespace kv::test::articles
