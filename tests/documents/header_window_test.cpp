// The header of a client document through the window: new documents of every kind, their
// client, checks and numbers, across a year change and for a zone user; refusals and failures
// that leave the counter and the documents as they were.
#include "reference/QV_plan.h"
#include "tests/documents/header_fixture.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QAbstractItemView>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextEdit>

namespace kv::test::header {
namespace {

class HeaderWindow : public HeaderFixture {};

TEST_F(HeaderWindow, EveryKindIsCreatedAndNumberedThroughTheHeader) {
    for (const char* k : {"DEV", "BTR", "CDE", "LIV", "FAC"}) {
        const QString kind = QString::fromLatin1(k);
        SCOPED_TRACE(k);
        ScriptedMessages msgs;
        open(kind);
        startDocument(QStringLiteral("2"));
        EXPECT_EQ(text("txtcde"), "000002");
        EXPECT_EQ(text("txtnom"), "HOPITAL NORD");
        if (kind == "BTR") chooseExitDepot(QStringLiteral("101"));
        if (kind == "CDE") type_into(w, QStringLiteral("mskldat"), QStringLiteral("15/09/2031"));
        type_into(w, QStringLiteral("Txtfrn"), QStringLiteral("CMD-") + kind);
        toLines();
        EXPECT_EQ(msgs.texts(), QStringList());
        EXPECT_EQ(text("txtno"), "000001");
        EXPECT_EQ(counterValue(kind, this_year()), "000001");
        EXPECT_EQ(headers(kind), 1);
        EXPECT_EQ(headerField(kind, "000001", "fac_clt").toString(), "000002");
        EXPECT_EQ(headerField(kind, "000001", "fac_aa").toString(), this_year());
        EXPECT_EQ(headerField(kind, "000001", "fac_refc").toString(), "CMD-" + kind);
        EXPECT_EQ(headerField(kind, "000001", "fac_cpt").toString(), "N");
        EXPECT_EQ(headerField(kind, "000001", "fac_blv").toString(), "000000");
        EXPECT_EQ(headerField(kind, "000001", "fac_exp").toString(), "N");  // "M" is national
        EXPECT_EQ(headerField(kind, "000001", "fac_mon").toString(), kind == "BTR" ? "101" : "EUR");
        EXPECT_EQ(headerField(kind, "000001", "fac_eur").toDouble(), 655957);
        EXPECT_EQ(headerField(kind, "000001", "tri_datf").toString(),
                  QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
        // The placeholder line is written with the header.
        EXPECT_EQ(kindDb(kind).scalar("select count(*) from strfacl where fac_no = '000001' and fac_lg = '000'").toInt(), 1);
        if (kind == "CDE") {
            EXPECT_EQ(headerField(kind, "000001", "fac_datl").toString(), "15/09/2031");
        }
        // The header is locked once written.
        EXPECT_FALSE(find<QLineEdit>(w, "txtcde")->isEnabled());
        EXPECT_FALSE(find<QRadioButton>(w, "Option100_0")->isEnabled());
        delete w.data();
    }
}

TEST_F(HeaderWindow, ASecondMoveToTheLinesNeverTakesASecondNumber) {
    ScriptedMessages msgs;
    open(QStringLiteral("FAC"));
    startDocument(QStringLiteral("1"));
    toLines();
    ASSERT_EQ(text("txtno"), "000001");
    // The footer: Yes to the first question (no note to invoice here), then back to the lines.
    msgs.answer(ui::Answer::Yes);
    click(w, QStringLiteral("Option100_2"));
    settle();
    EXPECT_TRUE(msgs.texts().contains("Voulez-vous facturer un Bon de Livraison ?"));
    toLines();
    EXPECT_EQ(text("txtno"), "000001");
    EXPECT_EQ(counterValue("FAC", this_year()), "000001");
    EXPECT_EQ(headers("FAC"), 1);
}

TEST_F(HeaderWindow, RefusalsLeaveTheCounterAndTheDocumentsAsTheyWere) {
    struct Case {
        const char* kind;
        const char* client;  // typed into the code box ("" leaves it)
        const char* date;    // typed into the date box (nullptr leaves today)
        const char* depot;   // exit depot (nullptr leaves the list as it is)
        QStringList messages;
        bool onList;  // the window shows its list again
    } cases[] = {
        {"FAC", "", nullptr, nullptr, {"N° Client obligatoire", "Opération abandonnée"}, true},
        {"DEV", "1", "__/__/____", nullptr, {"date obligatoire", "Opération abandonnée"}, true},
        {"LIV", "1", "03/04/2019", nullptr,
         {"la numérotation de ces documents : 'LIV' pour l'année '2019' n'est pas paramétrée",
          "Opération abandonnée"},
         true},
        {"BTR", "1", nullptr, "", {"Dépot non sélectionné"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.client);
        ScriptedMessages msgs;
        open(QString::fromLatin1(c.kind));
        startDocument(QString::fromLatin1(c.client));
        if (c.date) type_into(w, QStringLiteral("Mskfdat"), QString::fromLatin1(c.date));
        if (c.depot) find<QComboBox>(w, "Combo7")->setEditText(QString::fromLatin1(c.depot));
        msgs.clear();
        toLines();
        EXPECT_EQ(msgs.texts(), c.messages);
        EXPECT_EQ(counterValue(c.kind, this_year()), "000000");
        EXPECT_EQ(headers(c.kind), 0);
        EXPECT_EQ(find<QGroupBox>(w, "Frame100")->isHidden(), c.onList);
        if (!c.onList) {
            // Refused on the depot: still on the header tab, which stays editable.
            EXPECT_TRUE(find<QRadioButton>(w, "Option100_0")->isChecked());
            EXPECT_TRUE(find<QLineEdit>(w, "txtcde")->isEnabled());
            chooseExitDepot(QStringLiteral("101"));
            msgs.clear();
            toLines();
            EXPECT_EQ(msgs.texts(), QStringList());
            EXPECT_EQ(text("txtno"), "000001");
        }
        delete w.data();
    }
}

TEST_F(HeaderWindow, ADepotWithoutTheRightIsRefusedForEveryKind) {
    gv().droit_dep = QStringLiteral("N");
    ScriptedMessages msgs;
    open(QStringLiteral("LIV"));
    startDocument(QStringLiteral("1"));
    find<QComboBox>(w, "Combo7")->setEditText(QStringLiteral("999 # DEPOT 999"));
    msgs.clear();
    toLines();
    EXPECT_EQ(msgs.texts(), QStringList({"Vous n'avez pas d'habilitation sur ce dépôt"}));
    EXPECT_EQ(counterValue("LIV", this_year()), "000000");
    EXPECT_TRUE(find<QRadioButton>(w, "Option100_0")->isChecked());
}

// Each year has its counter; the first document of a year goes on from the year before, so
// that no number names two documents.
TEST_F(HeaderWindow, AcrossAYearChangeEachYearHasItsCounter) {
    const int y = QDate::currentDate().year();
    const QString last = QString::number(y - 1);
    counter("FAC", last, QString(), "000041");
    ScriptedMessages msgs;
    open(QStringLiteral("FAC"));
    startDocument(QStringLiteral("1"));
    type_into(w, QStringLiteral("Mskfdat"), QStringLiteral("31/12/") + last);
    toLines();
    EXPECT_EQ(text("txtno"), "000042");
    EXPECT_EQ(headerField("FAC", "000042", "fac_aa").toString(), last);
    delete w.data();

    open(QStringLiteral("FAC"));
    startDocument(QStringLiteral("1"));
    type_into(w, QStringLiteral("Mskfdat"), QStringLiteral("01/01/") + this_year());
    toLines();
    EXPECT_EQ(text("txtno"), "000043");
    EXPECT_EQ(headerField("FAC", "000043", "fac_aa").toString(), this_year());
    EXPECT_EQ(counterValue("FAC", last), "000042");
    EXPECT_EQ(counterValue("FAC", this_year()), "000043");
    EXPECT_EQ(msgs.texts(), QStringList());
}

// A December invoice typed after January's first: it takes the next number after January's,
// not the next of December's counter, which January already holds; January goes on after it.
TEST_F(HeaderWindow, ADecemberInvoiceTypedAfterJanuarysFirstTakesTheNextFreeNumber) {
    const int y = QDate::currentDate().year();
    const QString december = QString::number(y), january = QString::number(y + 1);
    counter("FAC", december, QString(), "000011");
    counter("FAC", january);
    ScriptedMessages msgs;
    const struct {
        QString date;
        const char* number;
    } invoices[] = {
        {QStringLiteral("02/01/") + january, "000012"},
        {QStringLiteral("31/12/") + december, "000013"},
        {QStringLiteral("03/01/") + january, "000014"},
    };
    for (const auto& i : invoices) {
        SCOPED_TRACE(i.date.toStdString());
        open(QStringLiteral("FAC"));
        startDocument(QStringLiteral("1"));
        type_into(w, QStringLiteral("Mskfdat"), i.date);
        toLines();
        EXPECT_EQ(text("txtno"), i.number);
        EXPECT_EQ(headerField("FAC", QLatin1String(i.number), "fac_aa").toString(), i.date.right(4));
        delete w.data();
    }
    EXPECT_EQ(msgs.texts(), QStringList());
    EXPECT_EQ(counterValue("FAC", december), "000013");
    EXPECT_EQ(counterValue("FAC", january), "000014");
    EXPECT_EQ(headers("FAC"), 3);
}

// The entry flags of the global context are shared with other windows (the chart of accounts
// resets them as it opens): a new document's header is numbered and written all the same.
TEST_F(HeaderWindow, ANewHeaderIsWrittenWhateverAnotherWindowLeftInTheSharedFlags) {
    counter("FAC", this_year(), QString(), "000011");
    ScriptedMessages msgs;
    open(QStringLiteral("FAC"));
    startDocument(QStringLiteral("1"));
    {
        reference::QV_plan chart;
        chart.show();
        settle();
    }
    msgs.clear();
    toLines();
    EXPECT_EQ(msgs.texts(), QStringList());
    EXPECT_EQ(text("txtno"), "000012");
    EXPECT_EQ(headerField("FAC", "000012", "fac_clt").toString(), "000001");
}

// An entry that stops on the lines of a new invoice (the program or the machine stopped; here
// a copy of the program that stops there) leaves an empty invoice: the next opening of the invoices
// names it and offers to complete it. Declined, it goes and its number is given back while it
// is still the counter's last; accepted, it is opened. An invoice given a line is not asked
// about, nor is one whose window ended.
TEST_F(HeaderWindow, AnInvoiceWhoseEntryStoppedBeforeItsFirstLineIsNamedAtTheNextOpening) {
    counter("FAC", this_year(), QString(), "000011");
    const QString asked = QStringLiteral("La saisie de la facture 000012 s'est arrêtée avant sa première ligne : la "
                                         "facture est vide. Voulez-vous la compléter ?");
    ScriptedMessages msgs;
    const auto stopOnTheLines = [&] {
        ASSERT_TRUE(in_a_program_that_stops([&] {
            open(QStringLiteral("FAC"));
            startDocument(QStringLiteral("1"));
            toLines();
            EXPECT_EQ(text("txtno"), "000012");
        }));
    };

    stopOnTheLines();
    msgs.clear();
    msgs.answer(ui::Answer::No);
    open(QStringLiteral("FAC"));
    EXPECT_EQ(msgs.texts(), (QStringList{asked, "La facture vide 000012 a été supprimée : son numéro sera repris par la "
                                                "prochaine facture."}));
    EXPECT_EQ(headers("FAC"), 0);
    EXPECT_EQ(counterValue("FAC", this_year()), "000011");
    delete w.data();
    msgs.clear();
    open(QStringLiteral("FAC"));  // said once
    EXPECT_EQ(msgs.texts(), QStringList());
    delete w.data();

    stopOnTheLines();
    msgs.clear();
    msgs.answer(ui::Answer::Yes);
    open(QStringLiteral("FAC"));
    // Opened as a stored document is, with its own question on the client.
    EXPECT_EQ(msgs.texts(), (QStringList{asked, "Voulez-vous modifier le client ?"}));
    EXPECT_TRUE(find<QWidget>(w, QStringLiteral("Frame100"))->isVisible());
    EXPECT_EQ(text("txtno"), "000012");
    EXPECT_EQ(headers("FAC"), 1);
    delete w.data();
    kindDb(QStringLiteral("FAC")).execute(QStringLiteral("delete from strface"));
    kindDb(QStringLiteral("FAC")).execute(QStringLiteral("delete from strfacl"));
    counter("FAC", this_year(), QString(), "000011");

    // Ended windows leave nothing to ask.
    open(QStringLiteral("FAC"));
    startDocument(QStringLiteral("1"));
    toLines();
    delete w.data();
    msgs.clear();
    open(QStringLiteral("FAC"));
    EXPECT_EQ(msgs.texts(), QStringList());
    EXPECT_EQ(headers("FAC"), 1);
}

// A client order abandoned without a line gives its number back while it is still the
// counter's last, as an invoice does; once another desk has taken the next number it stays
// used, said of invoices only.
TEST_F(HeaderWindow, AnAbandonedClientOrderGivesItsNumberBack) {
    counter("CDE", this_year(), QString(), "000005");
    ScriptedMessages msgs;
    open(QStringLiteral("CDE"));
    startDocument(QStringLiteral("1"));
    toLines();
    ASSERT_EQ(text("txtno"), "000006");
    msgs.clear();
    w->close();
    settle();
    EXPECT_EQ(msgs.texts(), QStringList{"Création non effectuée"});
    EXPECT_EQ(headers("CDE"), 0);
    EXPECT_EQ(counterValue("CDE", this_year()), "000005");
    delete w.data();

    open(QStringLiteral("CDE"));
    startDocument(QStringLiteral("2"));
    toLines();
    ASSERT_EQ(text("txtno"), "000006");
    EXPECT_EQ(data::take_number({inst.data(), "CDE", this_year(), QString()}), "000007");  // a second desk
    msgs.clear();
    w->close();
    settle();
    EXPECT_EQ(msgs.texts(), QStringList{"Création non effectuée"});
    EXPECT_EQ(headers("CDE"), 0);
    EXPECT_EQ(counterValue("CDE", this_year()), "000007");
}

TEST_F(HeaderWindow, ANumberAlreadyStoredIsRefusedAndConsumed) {
    counter("DEV", this_year(), QString(), "000006");
    ScriptedMessages msgs;
    open(QStringLiteral("DEV"));
    startDocument(QStringLiteral("1"));
    toLines();
    ASSERT_EQ(text("txtno"), "000007");
    delete w.data();
    // The counter set back (as a restore would): the next number is one that exists.
    counter("DEV", this_year(), QString(), "000006");
    open(QStringLiteral("DEV"));
    startDocument(QStringLiteral("2"));
    msgs.clear();
    toLines();
    EXPECT_EQ(msgs.texts(), QStringList({"cette facture existe déjà", "Opération abandonnée"}));
    EXPECT_EQ(counterValue("DEV", this_year()), "000007");
    EXPECT_EQ(headers("DEV"), 1);
    EXPECT_EQ(headerField("DEV", "000007", "fac_clt").toString(), "000001");
}

TEST_F(HeaderWindow, AFailedHeaderWriteLeavesNothingAndTheCounterReleased) {
    // The lines table is gone: the header cannot be written with its placeholder line.
    kindDb("LIV").execute(QStringLiteral("drop table strfacl"));
    ScriptedMessages msgs;
    open(QStringLiteral("LIV"));
    startDocument(QStringLiteral("1"));
    msgs.clear();
    toLines();
    ASSERT_FALSE(msgs.texts().isEmpty());
    EXPECT_TRUE(msgs.texts().front().startsWith("err_1:")) << msgs.texts().front().toStdString();
    EXPECT_TRUE(msgs.texts().front().contains(" / xtypdoc = LIV / txtno =  - Transmettre ce message à "))
        << msgs.texts().front().toStdString();
    EXPECT_EQ(headers("LIV"), 0);  // no header without its line
    EXPECT_TRUE(find<QRadioButton>(w, "Option100_0")->isChecked());
    // The number went back with the write, and the counter file is free again: another
    // workstation takes that number at once.
    EXPECT_EQ(counterValue("LIV", this_year()), "000000");
    db::set_busy_timeout(0);
    EXPECT_EQ(data::take_number({inst.data() + "/", "LIV", this_year(), {}}), "000001");
    db::set_busy_timeout(5000);
}

// The disk refuses the placeholder line once the header row is written: the header write is
// the document commit's own work, reported under its tag; nothing stays, the number goes back
// and the counter is free.
TEST_F(HeaderWindow, AFailedHeaderWriteIsReportedAsTheCommitsError) {
    kindDb("LIV").execute(QStringLiteral("create trigger fail_line before insert on strfacl "
                                         "begin select raise(abort, 'disque plein'); end"));
    ScriptedMessages msgs;
    open(QStringLiteral("LIV"));
    startDocument(QStringLiteral("1"));
    msgs.clear();
    toLines();
    ASSERT_FALSE(msgs.texts().isEmpty());
    EXPECT_TRUE(msgs.texts().front().startsWith("err_valid:")) << msgs.texts().front().toStdString();
    EXPECT_TRUE(msgs.texts().front().contains("disque plein"));
    EXPECT_TRUE(msgs.texts().front().contains(" / xtypdoc = LIV / txtno =  - Transmettre ce message à "))
        << msgs.texts().front().toStdString();
    EXPECT_EQ(headers("LIV"), 0);
    EXPECT_EQ(counterValue("LIV", this_year()), "000000");  // the number went back with the write
    db::set_busy_timeout(0);
    EXPECT_EQ(data::take_number({inst.data() + "/", "LIV", this_year(), {}}), "000001");
    db::set_busy_timeout(5000);
}

TEST_F(HeaderWindow, ACounterHeldByAnotherWorkstationIsReportedAndNothingIsWritten) {
    db::Database held = db::Database::open(dataPath(data::numbering_file("FAC")), db::OpenMode::Exclusive);
    db::set_busy_timeout(0);
    ScriptedMessages msgs;
    open(QStringLiteral("FAC"));
    startDocument(QStringLiteral("1"));
    msgs.clear();
    toLines();
    db::set_busy_timeout(5000);
    // One message that says the save was not made and that the document stays.
    ASSERT_EQ(msgs.texts().size(), 1) << msgs.texts().join(" | ").toStdString();
    const QString refusal = msgs.texts().front();
    EXPECT_TRUE(refusal.startsWith("L'enregistrement n'a pas été fait : ")) << refusal.toStdString();
    EXPECT_TRUE(refusal.contains("le document reste à l'écran")) << refusal.toStdString();
    EXPECT_FALSE(refusal.contains(inst.data())) << refusal.toStdString();
    EXPECT_EQ(headers("FAC"), 0);
    held.close();
    EXPECT_EQ(counterValue("FAC", this_year()), "000000");
    // Tried again once the file is free: the number is taken.
    msgs.clear();
    toLines();
    EXPECT_EQ(text("txtno"), "000001");
}

TEST_F(HeaderWindow, AZoneUserNumbersInsideItsBandAndSeesOnlyItsClients) {
    auto& g = gv();
    g.droit_zone = QStringLiteral("O");
    g.zone_profil = QStringLiteral("KOD");
    g.user_abr = QStringLiteral("KOD");
    counter("FAC", this_year(), QStringLiteral("KOD"), "110000");
    zoneDatabase(QStringLiteral("KOD"));
    ScriptedMessages msgs;
    open(QStringLiteral("FAC"));
    startDocument(QStringLiteral("2"));  // a client of another zone
    EXPECT_EQ(msgs.texts(), QStringList({"ce code client n'existe pas"}));
    auto* chooser = find<QComboBox>(w, "Combo1b");
    focus_on(chooser);  // the chooser reads its clients as it is first used
    QStringList entries;
    for (int i = 0; i < chooser->count(); ++i) entries << chooser->itemText(i);
    EXPECT_EQ(entries, QStringList({"999999 # Choisir un client", "000001 # CLINIQUE DU PARC # LYON"}));
    msgs.clear();
    type_into(w, QStringLiteral("txtcde"), QStringLiteral("1"));
    toLines();
    EXPECT_EQ(msgs.texts(), QStringList());
    EXPECT_EQ(text("txtno"), "110001");
    EXPECT_EQ(counterValue("FAC", this_year(), "KOD"), "110001");
    EXPECT_EQ(counterValue("FAC", this_year()), "000000");  // the company's counter untouched
}

TEST_F(HeaderWindow, AnUnrestrictedZoneUserNumbersFromItsZoneFile) {
    auto& g = gv();
    g.droit_zone = QStringLiteral("O");
    g.zone_profil = QStringLiteral("X");
    g.user_abr = QStringLiteral("PEV");
    counter("LIV", this_year(), QStringLiteral("PEV"), "210000");
    ScriptedMessages msgs;
    open(QStringLiteral("LIV"));
    startDocument(QStringLiteral("1"));  // a client of KOD: every zone is reachable
    EXPECT_EQ(text("txtnom"), "CLINIQUE DU PARC");
    toLines();
    EXPECT_EQ(text("txtno"), "210001");
}

TEST_F(HeaderWindow, LoadingAClientFillsTheHeaderAndASecondOneClearsTheFirst) {
    ScriptedMessages msgs;
    open(QStringLiteral("FAC"));
    startDocument(QStringLiteral("1"));
    EXPECT_EQ(text("txtnom_fac"), "CLINIQUE DU PARC");
    EXPECT_EQ(text("txtl1"), "1 RUE DU PARC");
    EXPECT_EQ(text("Txtrep"), "012");
    EXPECT_EQ(text("txtexp"), "O");  // European Union: outside the country
    EXPECT_EQ(text("Txtrglt"), "03");
    EXPECT_EQ(text("Txtnic"), "FR0001");
    EXPECT_EQ(find<QTextEdit>(w, "txtmemoc")->toPlainText(), "livrer le matin");
    EXPECT_TRUE(find<QComboBox>(w, "Combo16")->currentText().startsWith("012 # "));
    EXPECT_TRUE(find<QComboBox>(w, "Combo6")->currentText().startsWith("03 # "));
    // 30 days end of month from today.
    const QDate today = QDate::currentDate();
    const QDate month = today.addMonths(1);
    EXPECT_EQ(find<ui::DateEdit>(w, "Mskedat")->text(),
              QDate(month.year(), month.month(), month.daysInMonth()).toString("dd/MM/yyyy"));

    type_into(w, QStringLiteral("txtcde"), QStringLiteral("2"));
    EXPECT_EQ(text("txtnom"), "HOPITAL NORD");
    EXPECT_EQ(text("txtl1"), "");
    EXPECT_EQ(text("txtl5"), "NICE");
    EXPECT_EQ(text("Txtrep"), "000");
    EXPECT_EQ(text("txtexp"), "N");
    EXPECT_EQ(text("Txtrglt"), "01");
    EXPECT_EQ(text("Txtnic"), "");
    EXPECT_EQ(find<QTextEdit>(w, "txtmemoc")->toPlainText(), "");
    EXPECT_EQ(msgs.texts(), QStringList());
}

TEST_F(HeaderWindow, PassingThroughTheChooserKeepsTheClientLoadedByCode) {
    ScriptedMessages msgs;
    open(QStringLiteral("FAC"));
    startDocument(QStringLiteral("2"));
    enter_and_leave(w, QStringLiteral("txtnom"));
    enter_and_leave(w, QStringLiteral("Combo1b"));
    EXPECT_EQ(text("txtcde"), "000002");
    EXPECT_EQ(text("txtnom"), "HOPITAL NORD");
    toLines();
    EXPECT_EQ(msgs.texts(), QStringList());
    EXPECT_EQ(headerField("FAC", "000001", "fac_clt").toString(), "000002");
}

TEST_F(HeaderWindow, ClientCodeRefusals) {
    client("000004", "ANCIENNE CLINIQUE", "KOD", "000", {{"clt_resp", "FICHE SUPPRIMEE"}});
    ScriptedMessages msgs;
    open(QStringLiteral("DEV"));
    startDocument(QStringLiteral("3"));
    EXPECT_EQ(msgs.texts(), QStringList({"ce code client n'est pas autorisé en facturation"}));
    EXPECT_EQ(text("txtcde"), "000003");
    msgs.clear();
    type_into(w, QStringLiteral("txtcde"), QStringLiteral("4"));
    EXPECT_EQ(msgs.texts(), QStringList({"Impossible cette fiche est supprimée"}));
    EXPECT_EQ(text("txtcde"), "");
    msgs.clear();
    type_into(w, QStringLiteral("txtcde"), QStringLiteral("77"));
    EXPECT_EQ(msgs.texts(), QStringList({"ce code client n'existe pas"}));
    EXPECT_EQ(text("txtcde"), "000077");
}

TEST_F(HeaderWindow, TheNameSearchLoadsTheOnlyClientItFinds) {
    ScriptedMessages msgs;
    open(QStringLiteral("LIV"));
    click(w, QStringLiteral("cmdajout2"));
    settle();
    EXPECT_EQ(text("txtcde"), "999999");
    type_into(w, QStringLiteral("txtnom"), QStringLiteral("%nord"));
    EXPECT_EQ(text("txtcde"), "000002");
    EXPECT_EQ(text("txtnom"), "HOPITAL NORD");
    EXPECT_EQ(msgs.texts(), QStringList());
}

TEST_F(HeaderWindow, LeavingTheNameBoxLoadsTheClientTheListShows) {
    client("000004", "CLINIQUE DES ALPES", "KOD", "000");
    ScriptedMessages msgs;
    open(QStringLiteral("DEV"));
    click(w, QStringLiteral("cmdajout2"));
    settle();
    type_into(w, QStringLiteral("txtnom"), QStringLiteral("clin"));  // two clinics found
    // Leaving the box loads the first of the list, in name order.
    EXPECT_EQ(text("txtcde"), "000004");
    EXPECT_EQ(text("txtnom"), "CLINIQUE DES ALPES");
    // A search that finds only a client that may not be invoiced leaves the list empty, and the
    // pick empties the name again.
    click(w, QStringLiteral("cmdajout2"));
    settle();
    type_into(w, QStringLiteral("txtnom"), QStringLiteral("centre"));
    EXPECT_EQ(text("txtcde"), "999999");
    EXPECT_EQ(text("txtnom"), "");
    EXPECT_EQ(msgs.texts(), QStringList());
}

TEST_F(HeaderWindow, NoDocumentIsStartedInAnArchiveOrAKindWithoutNumbering) {
    ScriptedMessages msgs;
    open(QStringLiteral("FAH"));
    click(w, QStringLiteral("cmdajout2"));
    settle();
    EXPECT_TRUE(find<QGroupBox>(w, "Frame100")->isHidden());
    EXPECT_EQ(gv().aig_ajout, 0);
    delete w.data();
    msgs.clear();
    open(QStringLiteral("CSG"));
    EXPECT_EQ(msgs.texts(), QStringList());
    EXPECT_TRUE(find<QGroupBox>(w, "Frame100")->isHidden());
    EXPECT_EQ(w->xtypdoc, "CSG");
    msgs.clear();
    // The new-document routine itself: the kind switch, which holds the focus at the opening,
    // has no entry for this kind.
    w->nouveau_document();
    settle();
    EXPECT_EQ(msgs.texts(), QStringList({"Les bons de consignation ne se créent pas dans cette fenêtre : "
                                         "aucun document n'a été créé."}));
    EXPECT_TRUE(find<QGroupBox>(w, "Frame100")->isHidden());
}

TEST_F(HeaderWindow, AFailureWhileStartingADocumentIsReported) {
    ScriptedMessages msgs;
    open(QStringLiteral("DEV"));
    db.execute(QStringLiteral("alter table strclient rename to strclient_old"));
    msgs.clear();
    // A document handed over by a pending order reads its client as it starts.
    gv().cre_auto = QStringLiteral("O");
    gv().clt_orig = QStringLiteral("000001");
    click(w, QStringLiteral("cmdajout2"));
    settle();
    gv().cre_auto.clear();
    gv().clt_orig.clear();
    ASSERT_FALSE(msgs.texts().isEmpty());
    EXPECT_TRUE(msgs.texts().front().startsWith("cmdajout/err:")) << msgs.texts().front().toStdString();
    EXPECT_TRUE(msgs.texts().front().contains(" / xtypdoc = DEV / txtno =  - Transmettre ce message à "));
    db.execute(QStringLiteral("alter table strclient_old rename to strclient"));
    EXPECT_EQ(counterValue("DEV", this_year()), "000000");
}

// A zone representative of KOD: her zone's counter, her zone's product database.
class HeaderZoneWindow : public HeaderFixture {
protected:
    HeaderZoneWindow() {
        auto& g = gv();
        g.droit_zone = QStringLiteral("O");
        g.zone_profil = QStringLiteral("KOD");
        g.user_abr = QStringLiteral("KOD");
        for (const char* kind : {"FAC", "BTR", "LIV"}) counter(QString::fromLatin1(kind), this_year(), QStringLiteral("KOD"), "110000");
        zoneDatabase(QStringLiteral("KOD"));
    }
};

// The code box holds a refused code while the boxes still show the client loaded before it:
// the move to the lines reads the code again, refuses it, stays on the header and takes no
// number; the client corrected, the document is written for it.
TEST_F(HeaderWindow, ARefusedClientCodeIsRefusedAgainOnTheMoveToTheLines) {
    const struct {
        const char* typed;
        const char* refusal;
    } cases[] = {{"99", "ce code client n'existe pas"}, {"3", "ce code client n'est pas autorisé en facturation"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ScriptedMessages msgs;
        open(QStringLiteral("FAC"));
        startDocument(QStringLiteral("1"));
        type_into(w, QStringLiteral("txtcde"), QString::fromLatin1(c.typed));
        EXPECT_EQ(msgs.texts(), QStringList{QString::fromUtf8(c.refusal)});
        EXPECT_EQ(text("txtnom"), "CLINIQUE DU PARC");  // what the first client left
        const QString counterBefore = counterValue("FAC", this_year());
        const int headersBefore = headers("FAC");
        msgs.clear();
        toLines();
        EXPECT_EQ(msgs.texts(), QStringList{QString::fromUtf8(c.refusal)});
        EXPECT_TRUE(find<QRadioButton>(w, "Option100_0")->isChecked());
        EXPECT_TRUE(find<QLineEdit>(w, "txtcde")->isEnabled());
        EXPECT_EQ(text("txtno"), "");
        EXPECT_EQ(counterValue("FAC", this_year()), counterBefore);
        EXPECT_EQ(headers("FAC"), headersBefore);
        msgs.clear();
        type_into(w, QStringLiteral("txtcde"), QStringLiteral("2"));
        toLines();
        EXPECT_EQ(msgs.texts(), QStringList());
        ASSERT_FALSE(text("txtno").isEmpty());
        EXPECT_EQ(headerField("FAC", text("txtno"), "fac_clt").toString(), "000002");
        EXPECT_EQ(headerField("FAC", text("txtno"), "fac_nom").toString(), "HOPITAL NORD");
        delete w.data();
    }
    EXPECT_EQ(headers("FAC"), 2);
}

TEST_F(HeaderZoneWindow, AClientOfAnotherZoneNeverGetsANote) {
    ScriptedMessages msgs;
    open(QStringLiteral("BTR"));
    startDocument(QStringLiteral("2"));  // HOPITAL NORD is a client of PEV
    EXPECT_EQ(msgs.texts(), QStringList{"ce code client n'existe pas"});
    chooseExitDepot(QStringLiteral("101"));
    msgs.clear();
    toLines();
    EXPECT_EQ(msgs.texts(), QStringList{"ce code client n'existe pas"});
    EXPECT_TRUE(find<QRadioButton>(w, "Option100_0")->isChecked());
    EXPECT_EQ(headers("BTR"), 0);
    EXPECT_EQ(counterValue("BTR", this_year(), "KOD"), "110000");
    // Her own client: the note is written in her band.
    msgs.clear();
    type_into(w, QStringLiteral("txtcde"), QStringLiteral("1"));
    chooseExitDepot(QStringLiteral("101"));
    toLines();
    EXPECT_EQ(msgs.texts(), QStringList());
    EXPECT_EQ(text("txtno"), "110001");
    EXPECT_EQ(headerField("BTR", "110001", "fac_clt").toString(), "000001");
}

// The exit depot left on the first entry of its list, never entered: the header check runs the
// depot rule before a number is taken.
TEST_F(HeaderZoneWindow, AnExitDepotOutsideHerZoneLeftOnTheFirstEntryIsRefused) {
    // The first depot of the list is the one of a client of PEV.
    db.execute(QStringLiteral("delete from strparam where cod_par = 'D' and num_par in ('001', '101')"));
    ScriptedMessages msgs;
    open(QStringLiteral("BTR"));
    startDocument(QStringLiteral("1"));
    ASSERT_TRUE(find<QComboBox>(w, "Combo7")->currentText().startsWith("102 # "));
    msgs.clear();
    toLines();
    EXPECT_EQ(msgs.texts(), (QStringList{"Ce depot : 102n'est pas dans votre zone commerciale.. Transfert impossible",
                                          "Création non effectuée"}));
    EXPECT_TRUE(find<QGroupBox>(w, "Frame100")->isHidden());
    EXPECT_EQ(headers("BTR"), 0);
    EXPECT_EQ(counterValue("BTR", this_year(), "KOD"), "110000");
    EXPECT_EQ(gv().aig_ajout, 0);
}

// The chooser is read once per window, when it is first used: a new document puts it back on
// its first entry instead of reading every client again; a name search narrows it, the next
// document has it whole.
TEST_F(HeaderWindow, TheClientChooserIsReadOncePerWindow) {
    ScriptedMessages msgs;
    open(QStringLiteral("DEV"));
    auto* chooser = find<QComboBox>(w, "Combo1b");
    focus_on(chooser);
    const auto entries = [chooser] {
        QStringList out;
        for (int i = 0; i < chooser->count(); ++i) out << chooser->itemText(i);
        return out;
    };
    const QStringList atOpening = entries();
    EXPECT_EQ(atOpening, (QStringList{"999999 # Choisir un client", "000001 # CLINIQUE DU PARC # LYON",
                                      "000002 # HOPITAL NORD # NICE"}));
    // A client added by another desk appears at the next opening.
    client("000004", "ANNEXE DU PARC", "KOD", "000");
    click(w, QStringLiteral("cmdajout2"));
    settle();
    EXPECT_EQ(entries(), atOpening);
    EXPECT_EQ(chooser->currentIndex(), 0);
    type_into(w, QStringLiteral("txtnom"), QStringLiteral("%nord"));
    EXPECT_EQ(text("txtcde"), "000002");
    EXPECT_EQ(entries(), QStringList{"000002 # HOPITAL NORD # NICE"});
    click(w, QStringLiteral("Option100_0"));  // back on the header, still in entry: close abandons
    w->close();
    settle();
    click(w, QStringLiteral("cmdajout2"));
    settle();
    EXPECT_EQ(entries(), atOpening);
    EXPECT_EQ(text("txtcde"), "999999");
    delete w.data();
    open(QStringLiteral("DEV"));
    focus_on(find<QComboBox>(w, "Combo1b"));
    EXPECT_EQ(find<QComboBox>(w, "Combo1b")->count(), 4);
}

// On a 1366 x 768 screen the surgeon and exit-depot lists show their longest entry whole, and
// stay within the window.
TEST_F(HeaderWindow, TheSurgeonAndDepotListsShowTheirLongestEntry) {
    param("H", "015", "DR JEAN-BAPTISTE DE LAFONTAINE");
    param("D", "103", "DEPOT CENTRE HOSPITALIER LYON");
    ScriptedMessages msgs;
    open(QStringLiteral("BTR"));
    w->resize(1366, 700);
    startDocument(QStringLiteral("1"));
    settle();
    for (const char* name : {"Combo3", "Combo7"}) {
        auto* combo = find<QComboBox>(w, QString::fromLatin1(name));
        ASSERT_TRUE(combo->isVisible()) << name;
        int longest = 0;
        for (int i = 0; i < combo->count(); ++i)
            longest = std::max(longest, combo->fontMetrics().horizontalAdvance(combo->itemText(i)));
        ASSERT_GT(longest, 0) << name;
        // Whole in the box, or whole in its drop-down.
        EXPECT_TRUE(combo->lineEdit()->width() >= longest || combo->view()->minimumWidth() >= longest) << name;
        const QRect placed(combo->mapTo(w.data(), QPoint(0, 0)), combo->size());
        EXPECT_TRUE(w->rect().contains(placed)) << name;
        // And the closed box shows the longest entry whole once it is chosen.
        int widest = 0;
        for (int i = 1; i < combo->count(); ++i)
            if (combo->fontMetrics().horizontalAdvance(combo->itemText(i)) >
                combo->fontMetrics().horizontalAdvance(combo->itemText(widest)))
                widest = i;
        combo->setCurrentIndex(widest);
        settle();
        const int needed = combo->lineEdit()->fontMetrics().horizontalAdvance(combo->itemText(widest));
        const QMargins margins = combo->lineEdit()->textMargins();
        EXPECT_GE(combo->lineEdit()->width() - margins.left() - margins.right() - 4, needed)
            << name << ": " << combo->itemText(widest).toStdString();
        EXPECT_TRUE(w->rect().contains(QRect(combo->mapTo(w.data(), QPoint(0, 0)), combo->size()))) << name;
    }
    // Nor does the header grow wider than the window for it.
    if (auto* area = w->findChild<QScrollArea*>(QStringLiteral("kv_scroll"))) {
        EXPECT_FALSE(area->horizontalScrollBar()->isVisible())
            << area->widget()->minimumSizeHint().width() << " in " << area->viewport()->width();
    }
    if (const QByteArray dir = qgetenv("KV_SCREENSHOTS"); !dir.isEmpty())
        w->grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/entete-1366x768.png"));
    EXPECT_EQ(msgs.texts(), QStringList());
}

TEST_F(HeaderWindow, CarrierDefaultsOfCompanyQx) {
    open(QStringLiteral("LIV"));
    click(w, QStringLiteral("cmdajout2"));
    settle();
    EXPECT_EQ(text("txttrs"), "FP ");
    EXPECT_TRUE(find<QComboBox>(w, "Combo4")->currentText().startsWith("FP # "));
    EXPECT_EQ(text("txtcde"), "999999");
    EXPECT_EQ(find<ui::DateEdit>(w, "Mskfdat")->text(), QDate::currentDate().toString("dd/MM/yyyy"));
}

// The header write failing after the number was taken (here the sales database refusing every
// new header) gives the number back: the next document gets it.
TEST_F(HeaderWindow, AHeaderWriteThatFailsGivesItsNumberBack) {
    counter("FAC", this_year(), QString(), "000041");
    kindDb("FAC").execute(QStringLiteral("create trigger refuse_headers before insert on strface "
                                         "begin select raise(abort, 'ecriture refusee'); end"));
    {
        ScriptedMessages msgs;
        open(QStringLiteral("FAC"));
        startDocument(QStringLiteral("1"));
        msgs.clear();
        toLines();
        ASSERT_FALSE(msgs.texts().isEmpty());
        EXPECT_TRUE(msgs.texts().join('\n').contains("ecriture refusee")) << msgs.texts().join('|').toStdString();
        EXPECT_EQ(counterValue("FAC", this_year()), "000041");
        EXPECT_EQ(headers("FAC"), 0);
        delete w.data();
    }
    kindDb("FAC").execute(QStringLiteral("drop trigger refuse_headers"));
    ScriptedMessages msgs;
    open(QStringLiteral("FAC"));
    startDocument(QStringLiteral("1"));
    toLines();
    EXPECT_EQ(msgs.texts(), QStringList());
    EXPECT_EQ(text("txtno"), "000042");
    EXPECT_EQ(counterValue("FAC", this_year()), "000042");
    EXPECT_EQ(headerField("FAC", "000042", "fac_clt").toString(), "000001");
}

// A new installation already numbers the next year, as the company opening of each year keeps
// it; on a company that has documents this year, the first invoice and the first delivery note
// of 4 January next are numbered at the first try, after this year's, and each year's counter
// then goes its own way.
TEST_F(HeaderWindow, TheFirstDocumentsOfJanuaryNextAreNumberedAfterThisYears) {
    const QString next = QString::number(QDate::currentDate().year() + 1);
    ScriptedMessages msgs;
    for (const char* k : {"FAC", "LIV"}) {
        const QString kind = QString::fromLatin1(k);
        SCOPED_TRACE(k);
        // Two documents of this year, and a proforma (its own counter) beside them.
        for (const char* other : {k, k, "DEV"}) {
            open(QString::fromLatin1(other));
            startDocument(QStringLiteral("1"));
            toLines();
            delete w.data();
        }
        ASSERT_EQ(counterValue(kind, this_year()), "000002");
        open(kind);
        startDocument(QStringLiteral("2"));
        type_into(w, QStringLiteral("Mskfdat"), QStringLiteral("04/01/") + next);
        msgs.clear();
        toLines();
        EXPECT_EQ(msgs.texts(), QStringList());
        EXPECT_EQ(text("txtno"), "000003");
        EXPECT_EQ(headerField(kind, "000003", "fac_aa").toString(), next);
        EXPECT_EQ(headerField(kind, "000003", "fac_clt").toString(), "000002");
        EXPECT_EQ(counterValue(kind, next), "000003");
        EXPECT_EQ(counterValue(kind, this_year()), "000002");
        delete w.data();
        // The next of January goes on from its own counter.
        open(kind);
        startDocument(QStringLiteral("1"));
        type_into(w, QStringLiteral("Mskfdat"), QStringLiteral("05/01/") + next);
        toLines();
        EXPECT_EQ(text("txtno"), "000004");
        EXPECT_EQ(headers(kind), 4);
        delete w.data();
    }
    EXPECT_EQ(msgs.texts(), QStringList());
}

// A zone representative whose counter reaches the top of the zone's band: the last number of
// the band is given, the next one is refused before anything is written, with the counter
// left as it was.
TEST_F(HeaderWindow, AZoneCounterAtTheTopOfItsBandRefusesTheNextNumber) {
    auto& g = gv();
    g.droit_zone = QStringLiteral("O");
    g.zone_profil = QStringLiteral("KOD");
    g.user_abr = QStringLiteral("KOD");
    zoneDatabase(QStringLiteral("KOD"));
    counter("LIV", this_year(), QStringLiteral("KOD"), "209998");
    ScriptedMessages msgs;
    open(QStringLiteral("LIV"));
    startDocument(QStringLiteral("1"));
    toLines();
    EXPECT_EQ(msgs.texts(), QStringList());
    EXPECT_EQ(text("txtno"), "209999");
    delete w.data();

    open(QStringLiteral("LIV"));
    startDocument(QStringLiteral("1"));
    msgs.clear();
    toLines();
    EXPECT_EQ(msgs.texts(),
              QStringList({"Le numéro 210000 sortirait de la tranche de numéros de la zone « KOD » (entre 110000 et "
                           "210000, bornes exclues) : aucun numéro n'a été pris. Faites revoir le compteur de la "
                           "zone par l'administrateur.",
                           "Opération abandonnée"}));
    EXPECT_TRUE(find<QGroupBox>(w, "Frame100")->isHidden());
    EXPECT_EQ(counterValue("LIV", this_year(), "KOD"), "209999");
    EXPECT_EQ(headers("LIV"), 1);
    EXPECT_FALSE(headerField("LIV", "210000", "fac_no").isValid());
}

// A new document starts from the header's defaults, whatever the document shown before held:
// its representative list shows the new header's code, none when the code "000" has no entry
// (passing through the list then keeps "000"), and no family, discount or depot of the last
// client stays on screen before the client is chosen.
TEST_F(HeaderWindow, ANewDocumentStartsFromItsDefaultsNotFromTheLastOne) {
    db.execute("delete from strparam where cod_par = 'R' and num_par = '000'");
    client("000004", "CLINIQUE CLI", "KOD", "101", {{"clt_rep", "012"}, {"clt_fam", "CLI"}, {"clt_rem", "A"}});
    ScriptedMessages msgs;
    open(QStringLiteral("FAC"));
    startDocument(QStringLiteral("4"));
    auto* reps = find<QComboBox>(w, "Combo16");
    ASSERT_EQ(text("Txtrep"), "012");
    ASSERT_TRUE(reps->currentText().startsWith("012")) << reps->currentText().toStdString();
    ASSERT_EQ(text("txtfam_clt"), "CLI");
    EXPECT_FALSE(w->close());  // abandoned before the lines: back to the list
    settle();
    EXPECT_EQ(msgs.texts(), QStringList{"Création non effectuée"});

    click(w, QStringLiteral("cmdajout2"));
    settle();
    EXPECT_EQ(text("txtcde"), "999999");
    EXPECT_EQ(text("Txtrep"), "000");
    EXPECT_EQ(reps->currentText(), "");
    for (const char* box : {"txtfam_clt", "txtremc", "txtnom", "txtl1"}) EXPECT_EQ(text(box), "") << box;
    focus_on(reps);
    leave_focus(reps);
    EXPECT_EQ(text("Txtrep"), "000");
    // The client chosen then fills them again.
    type_into(w, QStringLiteral("txtcde"), QStringLiteral("4"));
    EXPECT_EQ(text("Txtrep"), "012");
    EXPECT_TRUE(reps->currentText().startsWith("012"));
    EXPECT_EQ(text("txtfam_clt"), "CLI");
}

}  // namespace
}  // namespace kv::test::header
