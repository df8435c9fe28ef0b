// A supplier order or a return note that another desk (a second process of the program) is
// typing: every path of this desk that would take or change it (its change, its deletion, its
// print from its window and from the print window, the delivery and the balancing of an order)
// tells where it is typed and writes nothing; the typing desk then goes on, and every line it
// typed stands under its own header. A desk that cannot record its entry does not start one.
#include "data/entries_in_progress.h"
#include "platform/print/printer.h"
#include "purchasing/QV_gesbon.h"
#include "tests/purchasing/edtfou_fixture.h"
#include "tests/support/typing_desk.h"

#include <QDateTime>
#include <QFile>

namespace kv::test::deliveries {
namespace {

class HeldDocuments : public SupplierPrintWindow {
protected:
    void SetUp() override {
        SupplierPrintWindow::SetUp();
        bonfou = inst->open(QStringLiteral("bonfou.mdb"));
        // Units of T100 from supplier 000001 in a client's depot, for the return notes.
        ASSERT_EQ(enterUnits(8), (QStringList{"24030001", "24030002", "24030003", "24030004", "24030005", "24030006",
                                               "24030007", "24030008"}));
        // A neighbour: an order of this desk, outside any entry.
        order("000090", {{"U300", 2}});
    }
    void TearDown() override {
        delete ow.data();
        delete rw.data();
        SupplierPrintWindow::TearDown();
    }

    // Every row of the order and return-note files and every unit, as they stand.
    QStringList rows() {
        QStringList out;
        for (const auto& [d, table] : std::vector<std::pair<db::Database*, QString>>{
                 {&cdefou, "strcdee"}, {&cdefou, "strcdel"}, {&bonfou, "strcdee"}, {&bonfou, "strcdel"},
                 {&mondrel, "strproduit"}, {&mondrel, "strarticle"}}) {
            d->forEachRow(QStringLiteral("select * from %1 order by rowid").arg(table), {},
                          [&](const QStringList&, const QVariantList& values) {
                              QStringList texts;
                              for (const QVariant& v : values) texts << v.toString();
                              out << table + ":" + texts.join('|');
                          });
        }
        return out;
    }
    QString heldText(const QString& noun, const QString& no) {
        return noun + " " + no + " est en cours de saisie sur le poste " + db::this_host() + " (claire)";
    }
    purchasing::QV_gesfoucde* openOrders() {
        ow = new purchasing::QV_gesfoucde;
        ow->show();
        settle();
        return ow;
    }
    purchasing::QV_gesbon* openReturns() {
        rw = new purchasing::QV_gesbon;
        rw->show();
        settle();
        return rw;
    }
    // The window shows that number.
    void go(QWidget* win, const QString& no) {
        click(win, "cmdLast");
        for (int i = 0; i < 10 && find<QLineEdit>(win, "txtno")->text() != no; ++i) click(win, "CmdPrecede");
        ASSERT_EQ(find<QLineEdit>(win, "txtno")->text(), no);
    }

    // A button of the order or return-note window, on that document.
    void onDocument(bool order, const QString& no, const char* button) {
        if (order) go(openOrders(), no);
        else go(openReturns(), no);
        click(order ? static_cast<QWidget*>(ow.data()) : rw.data(), button);
    }
    // The delivery window (or the balancing) on that order.
    void onDelivery(const QString& mode, const QString& no) {
        openDelivery(mode);
        type_into(lw, "txtcde", no);
    }

    db::Database bonfou;
    QPointer<purchasing::QV_gesfoucde> ow;
    QPointer<purchasing::QV_gesbon> rw;
};

struct HeldCase {
    const char* name;
    bool order;               // a supplier order, else a return note
    const char* notDone;      // what the path says it does not do
    std::function<void(const QString& no)> path;
};

TEST_F(HeldDocuments, EveryPathLeavesADocumentTypedAtAnotherDeskAlone) {
    const std::vector<HeldCase> cases = {
        {"order change", true, "elle n'est pas modifiable ici.",
         [this](const QString& no) { onDocument(true, no, "CmdModifier"); }},
        {"order deletion", true, "elle n'est pas supprimée.",
         [this](const QString& no) {
             messages->answer(ui::Answer::Yes);
             onDocument(true, no, "cmdsup");
         }},
        {"order print from its window", true, "elle n'est pas imprimée.",
         [this](const QString& no) { onDocument(true, no, "Cmdedt"); }},
        {"order print", true, "imprimée sans que ses totaux soient enregistrés.",
         [this](const QString& no) {
             print::RecordingScope printer;
             dialog.confirm("KORVALIS TEST");
             openOnNumber("CDE", no);
             click(pw, "Cmdok");
             settle();
             EXPECT_NE(printer.recording().findText("COMMANDE N° " + no + " du 15/06/2024"), nullptr);
         }},
        {"order delivery", true, "elle n'est pas livrée.",
         [this](const QString& no) {
             onDelivery("LIV", no);
             EXPECT_TRUE(find<QWidget>(lw, "DBGrid3")->isHidden());
         }},
        {"order balancing", true, "elle n'est pas soldée.",
         [this](const QString& no) {
             onDelivery("SOL", no);
             EXPECT_TRUE(find<QWidget>(lw, "Frame5")->isHidden());
         }},
        {"return change", false, "il n'est pas modifiable ici.",
         [this](const QString& no) { onDocument(false, no, "CmdModifier"); }},
        {"return deletion", false, "il n'est pas supprimé.",
         [this](const QString& no) {
             messages->answer(ui::Answer::Yes);
             onDocument(false, no, "cmdsup");
         }},
        {"return print from its window", false, "il n'est pas imprimé.",
         [this](const QString& no) { onDocument(false, no, "Cmdedt"); }},
        {"return print", false, "imprimé sans que ses totaux soient enregistrés.",
         [this](const QString& no) {
             print::RecordingScope printer;
             dialog.confirm("KORVALIS TEST");
             openOnNumber("BON", no);
             click(pw, "Cmdok");
             settle();
             EXPECT_GT(printer.recording().pageCount(), 0);
         }},
    };
    for (const HeldCase& c : cases) {
        SCOPED_TRACE(c.name);
        TypingDesk desk;
        const QString no =
            c.order ? desk.start("commande", {inst->program(), "claire", inst->data(), "000001", "15/06/2024", "A100", "5"})
                    : desk.start("retour", {inst->program(), "claire", inst->data(), "000001", "20/03/2024", "T100", "L1",
                                            "ST1", "002"});
        ASSERT_FALSE(no.isEmpty()) << desk.started().toStdString();
        const QStringList before = rows();
        messages->clear();
        c.path(no);
        EXPECT_TRUE(messages->texts().contains(
            heldText(c.order ? "La commande fournisseur" : "Le bon de retour", no) + " : " + QString::fromUtf8(c.notDone)))
            << messages->texts().join(" / ").toStdString();
        EXPECT_EQ(rows(), before);
        delete ow.data();
        delete rw.data();
        delete lw.data();
        delete pw.data();
        settle();
        // The typing desk goes on: its next line stands under its own header, with the firs
        EXPECT_EQ(desk.line(), "ok");
        EXPECT_EQ(desk.finish(), 0);
        db::Database& file = c.order ? cdefou : bonfou;
        EXPECT_EQ(file.scalar("select count(*) from strcdee where fac_no = ? and fac_lg = 'ENT' and fac_cpt = 'N'", {no})
                      .toInt(),
                  1);
        EXPECT_EQ(file.scalar("select count(*) from strcdel l where fac_no = ? and fac_ref <> 'TX' and fac_lg <> '000' "
                              "and exists (select 1 from strcdee h where h.fac_no = l.fac_no and h.fac_aa = l.fac_aa)",
                              {no})
                      .toInt(),
                  2);
        EXPECT_EQ(file.scalar("select count(*) from strcdel l where not exists (select 1 from strcdee h where "
                              "h.fac_no = l.fac_no and h.fac_aa = l.fac_aa)")
                      .toInt(),
                  0);
        // Once it has ended, this desk reaches the document again.
        EXPECT_FALSE(data::entry_held_elsewhere(inst->program(), {c.order ? data::entry_kinds::supplierOrder
                                                                          : data::entry_kinds::returnNote,
                                                                  no}));
        reset_context();
        inst->signIn();
    }
}

// A workstation that stopped without ending its entry (another host name, so its process cannot
// be looked at, and no line of it in any marker) holds its supplier order or return note: every
// path that it refuses offers an administrator to end that record, naming the workstation, the
// user, the document and its age; ended, the path goes on. Another user is refused as before,
// without the offer, and the record stays.
TEST_F(HeldDocuments, AGoneWorkstationsRecordIsOfferedToAnAdministratorOnEveryPath) {
    const std::vector<HeldCase> cases = {
        {"order change", true, "elle n'est pas modifiable ici.",
         [this](const QString& no) { onDocument(true, no, "CmdModifier"); }},
        {"order deletion", true, "elle n'est pas supprimée.", [this](const QString& no) { onDocument(true, no, "cmdsup"); }},
        {"order delivery", true, "elle n'est pas livrée.", [this](const QString& no) { onDelivery("LIV", no); }},
        {"order balancing", true, "elle n'est pas soldée.", [this](const QString& no) { onDelivery("SOL", no); }},
        {"return change", false, "il n'est pas modifiable ici.",
         [this](const QString& no) { onDocument(false, no, "CmdModifier"); }},
        {"return deletion", false, "il n'est pas supprimé.", [this](const QString& no) { onDocument(false, no, "cmdsup"); }},
    };
    const qint64 threeDaysAgo = QDateTime::currentSecsSinceEpoch() - 3 * 86400 - 120;
    for (const HeldCase& c : cases) {
        for (const bool administrator : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (administrator ? " (administrator)" : " (another user)"));
            TypingDesk typist;
            const QString no =
                c.order
                    ? typist.start("commande", {inst->program(), "claire", inst->data(), "000001", "15/06/2024", "A100", "5"})
                    : typist.start("retour", {inst->program(), "claire", inst->data(), "000001", "20/03/2024", "T100",
                                              "L1", "ST1", "002"});
            ASSERT_FALSE(no.isEmpty()) << typist.started().toStdString();
            ASSERT_EQ(typist.finish(), 0);
            const QString kind = c.order ? data::entry_kinds::supplierOrder : data::entry_kinds::returnNote;
            ASSERT_TRUE(data::record_entry_in_progress(inst->program(), "admin", {kind, no}, "POSTE-Z", 4242, threeDaysAgo));
            if (!administrator) gv().user_profil = "VEND";
            const QString noun = c.order ? "La commande fournisseur " : "Le bon de retour ";
            messages->clear();
            if (administrator) messages->answer(ui::Answer::Yes);  // ends the record
            c.path(no);
            EXPECT_EQ(messages->unanswered(), 0);
            const QStringList said = messages->texts();
            const QString refusal = noun + no + " est en cours de saisie sur le poste POSTE-Z (admin) : " +
                                    QString::fromUtf8(c.notDone);
            const auto gone = data::entry_held_elsewhere(inst->program(), {kind, no});
            if (administrator) {
                ASSERT_FALSE(said.isEmpty());
                EXPECT_TRUE(said.first().startsWith("Au poste « POSTE-Z », en cours de saisie : " + noun + no +
                                                    " (utilisateur admin, depuis 3 j"))
                    << said.first().toStdString();
                EXPECT_TRUE(said.first().endsWith("Effacer les saisies en cours du poste « POSTE-Z » ?"));
                EXPECT_FALSE(said.contains(refusal)) << said.join(" / ").toStdString();
                EXPECT_FALSE(gone);
            } else {
                EXPECT_TRUE(said.contains(refusal)) << said.join(" / ").toStdString();
                EXPECT_FALSE(said.join("\n").contains("POSTE-Z »"));
                EXPECT_TRUE(gone);
            }
            delete ow.data();
            delete rw.data();
            delete lw.data();
            settle();
            for (const data::EntryInProgress& e : data::entries_in_progress(inst->program()))
                data::end_entry_in_progress(inst->program(), e);
            reset_context();
            inst->signIn();
        }
    }
}

// A desk whose record of its entry cannot be written (a file stands where the records' folder
// goes) does not start a new order or return note: it says why and leaves nothing behind, the
// order's number given back.
TEST_F(HeldDocuments, ADeskThatCannotRecordItsEntryDoesNotStartTheDocument) {
    QDir(QDir(inst->program()).filePath("saisies_en_cours")).removeRecursively();
    {
        QFile blocker(QDir(inst->program()).filePath("saisies_en_cours"));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    const QStringList before = rows();
    w = openOrders();
    typeHeader("15/06/2024", "000001");
    click(ow, "cmdvalide");
    ASSERT_FALSE(messages->texts().isEmpty());
    EXPECT_TRUE(messages->texts().first().contains("saisies_en_cours")) << messages->texts().join(" / ").toStdString();
    EXPECT_EQ(rows(), before);
    EXPECT_EQ(counter("2024"), "000100");
    EXPECT_TRUE(find<QWidget>(ow, "frmlig")->isHidden());
    w = nullptr;

    messages->clear();
    openReturns();
    click(rw, "cmdajout");
    type_into(rw, "Mskdatf", "20/03/2024");
    type_into(rw, "Txtclt", "1");
    click(rw, "cmdvalide");
    ASSERT_FALSE(messages->texts().isEmpty());
    EXPECT_TRUE(messages->texts().first().contains("saisies_en_cours")) << messages->texts().join(" / ").toStdString();
    EXPECT_EQ(rows(), before);
    EXPECT_TRUE(find<QWidget>(rw, "frmlig")->isHidden());
}

}  // namespace
}  // namespace kv::test::deliveries
