// A placement confirmation that another desk (a second process of the program) is typing:
// this desk's change, deletion and invoicing run tell where it is typed and write nothing; the
// typing desk then goes on, every line under its own header, and the next run invoices them
// all. A desk that cannot record its entry does not start a confirmation.
#include "confirmations/QV_facpose.h"
#include "confirmations/pose_store.h"
#include "data/entries_in_progress.h"
#include "tests/confirmations/facpose_fixture.h"
#include "tests/support/typing_desk.h"

#include <QDateTime>
#include <QFile>

namespace kv::test::pose {
namespace {

class HeldConfirmation : public FacposeCompany {
protected:
    QStringList rows() {
        QStringList out;
        for (const auto& [d, table] : std::vector<std::pair<db::Database*, QString>>{
                 {&conf, "strcdee"}, {&conf, "strcdel"}, {&vente, "strface"}, {&vente, "strfacl"},
                 {&mondrel, "strproduit"}}) {
            d->forEachRow(QStringLiteral("select * from %1 order by rowid").arg(table), {},
                          [&](const QStringList&, const QVariantList& values) {
                              QStringList texts;
                              for (const QVariant& v : values) texts << v.toString();
                              out << table + ":" + texts.join('|');
                          });
        }
        return out;
    }
    // A button of the confirmations window on its last confirmation, 000011.
    QV_gespose* onLast(const char* button) {
        QV_gespose* w = open();
        click(w, "cmdLast");
        EXPECT_EQ(text(w, "txtno"), "000011");
        click(w, button);
        return w;
    }
    // No confirmation, invoice or placed unit: back to the start for the next case.
    void startAgain() {
        conf.execute("delete from strcdee");
        conf.execute("delete from strcdel");
        vente.execute("delete from strface");
        vente.execute("delete from strfacl");
        mondrel.execute("update strproduit set tes_vte = 'N', nbl_dep = '', imm_sam = '', ann_sam = '', num_vte = '', "
                        "dat_vte = '', clt_dep = '' where ref_art = 'IMP100'");
        counters("numerotation_cdp.mdb", "2026", "000010");
        invoiceCounter("2026", "000041");
        reset_context();
        inst->signIn();
    }
};

TEST_F(HeldConfirmation, EveryPathLeavesAConfirmationTypedAtAnotherDeskAlone) {
    struct Case {
        const char* name;
        const char* notDone;
        std::function<void()> path;
    };
    const std::vector<Case> cases = {
        {"change", "elle n'est pas modifiable ici.", [this] { EXPECT_TRUE(shown(onLast("CmdModifier"), "Frmopt")); }},
        {"deletion", "elle n'est pas supprimée.",
         [this] {
             messages->answer(ui::Answer::Yes);
             onLast("cmdsup");
         }},
        {"invoicing", "elle n'est pas facturée.", [this] { invoiceDay(openInvoicing(), "16/03/2026", "20/03/2026"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TypingDesk desk;
        const QString no = desk.start(
            "pose", {inst->program(), "claire", inst->data(), "000100", "16/03/2026", "IMP100", "L1", "2027/05", "101"});
        ASSERT_EQ(no, "000011") << desk.started().toStdString();
        const QStringList before = rows();
        messages->clear();
        c.path();
        EXPECT_TRUE(messages->texts().contains("La confirmation 000011 est en cours de saisie sur le poste " +
                                               db::this_host() + " (claire) : " + QString::fromUtf8(c.notDone)))
            << messages->texts().join(" / ").toStdString();
        EXPECT_EQ(rows(), before);
        closeWindows();
        // The typing desk goes on: its next line stands under its own header, with the first.
        EXPECT_EQ(desk.line(), "ok");
        EXPECT_EQ(desk.finish(), 0);
        EXPECT_EQ(conf.scalar("select count(*) from strcdel where fac_no = '000011' and fac_lg <> '000'").toInt(), 2);
        EXPECT_EQ(confField("2026", "000011", "fac_cpt"), "N");
        EXPECT_EQ(units(mondrel, "tes_vte = 'L' and nbl_dep = '000011' and ann_sam = '2026000011'"), 2);
        EXPECT_FALSE(data::entry_held_elsewhere(inst->program(), {data::entry_kinds::placement, "000011"}));
        if (QString::fromLatin1(c.name) == "invoicing") {
            // Once ended, the next run invoices it with both its lines.
            reset_context();
            inst->signIn();
            invoiceDay(openInvoicing(), "16/03/2026", "20/03/2026");
            EXPECT_EQ(confField("2026", "000011", "fac_cpt"), "T");
            EXPECT_EQ(units(mondrel, "tes_vte = 'O' and num_vte = '000042' and ref_art = 'IMP100'"), 2);
            closeWindows();
        }
        // Back to the start for the next case.
        startAgain();
    }
}

// A workstation that stopped while it typed a confirmation (its record of another host, no
// marker line of it) holds it on every path: an administrator is offered to end that record,
// told the workstation, the user, the document and its age, and the path then goes on (the
// invoicing invoices it); another user is refused as before, and the record stays.
TEST_F(HeldConfirmation, AGoneWorkstationsConfirmationIsOfferedToAnAdministrator) {
    struct Case {
        const char* name;
        const char* notDone;
        std::function<void()> path;
    };
    const std::vector<Case> cases = {
        {"change", "elle n'est pas modifiable ici.", [this] { onLast("CmdModifier"); }},
        {"deletion", "elle n'est pas supprimée.", [this] { onLast("cmdsup"); }},
        {"invoicing", "elle n'est pas facturée.", [this] { invoiceDay(openInvoicing(), "16/03/2026", "20/03/2026"); }},
    };
    const QString file = confirmations::confirmations_file_zone(inst->data() + "cdekstr.mdb");
    for (const Case& c : cases) {
        for (const bool administrator : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (administrator ? " (administrator)" : " (another user)"));
            TypingDesk desk;
            const QString no = desk.start(
                "pose", {inst->program(), "claire", inst->data(), "000100", "16/03/2026", "IMP100", "L1", "2027/05", "101"});
            ASSERT_EQ(no, "000011") << desk.started().toStdString();
            ASSERT_EQ(desk.finish(), 0);
            ASSERT_TRUE(data::record_entry_in_progress(inst->program(), "claire", {data::entry_kinds::placement, no, file},
                                                       "POSTE-Z", 4242,
                                                       QDateTime::currentSecsSinceEpoch() - 3 * 86400 - 120));
            if (!administrator) gv().user_profil = "VEND";
            messages->clear();
            if (administrator) messages->answer(ui::Answer::Yes);  // the record ended
            c.path();
            EXPECT_EQ(messages->unanswered(), 0);
            const QStringList said = messages->texts();
            const QString refusal =
                "La confirmation 000011 est en cours de saisie sur le poste POSTE-Z (claire) : " + QString::fromUtf8(c.notDone);
            const bool held = data::entry_held_elsewhere(inst->program(), {data::entry_kinds::placement, no, file}).has_value();
            if (administrator) {
                ASSERT_FALSE(said.isEmpty());
                EXPECT_TRUE(said.first().startsWith(
                    "Au poste « POSTE-Z », en cours de saisie : La confirmation 000011 (utilisateur claire, depuis 3 j"))
                    << said.join(" / ").toStdString();
                EXPECT_FALSE(said.contains(refusal));
                EXPECT_FALSE(held);
                if (QString::fromLatin1(c.name) == "invoicing") EXPECT_EQ(confField("2026", "000011", "fac_cpt"), "T");
            } else {
                EXPECT_TRUE(said.contains(refusal)) << said.join(" / ").toStdString();
                EXPECT_FALSE(said.join("\n").contains("POSTE-Z »"));
                EXPECT_TRUE(held);
                EXPECT_EQ(confField("2026", "000011", "fac_cpt"), "N");
            }
            closeWindows();
            for (const data::EntryInProgress& e : data::entries_in_progress(inst->program()))
                data::end_entry_in_progress(inst->program(), e);
            startAgain();
        }
    }
}

// A desk whose record of its entry cannot be written (a file stands where the records' folder
// goes) does not start a confirmation: it says why and its header goes.
TEST_F(HeldConfirmation, ADeskThatCannotRecordItsEntryDoesNotStartAConfirmation) {
    QDir(QDir(inst->program()).filePath("saisies_en_cours")).removeRecursively();
    {
        QFile blocker(QDir(inst->program()).filePath("saisies_en_cours"));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    QV_gespose* w = open();
    enterHeader(w);
    ASSERT_FALSE(messages->texts().isEmpty());
    EXPECT_TRUE(messages->last().contains("saisies_en_cours")) << messages->texts().join(" / ").toStdString();
    EXPECT_EQ(conf.scalar("select count(*) from strcdee").toInt(), 0);
    EXPECT_EQ(conf.scalar("select count(*) from strcdel").toInt(), 0);
    EXPECT_TRUE(shown(w, "Frmopt"));
    EXPECT_FALSE(shown(w, "frmlig"));
}

}  // namespace
}  // namespace kv::test::pose
