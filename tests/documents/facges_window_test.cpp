// The client-documents window opened for each kind, as the menu opens it, and its close
// request from the list and from each tab.
#include "tests/documents/facges_fixture.h"

#include <QFile>

using kv::gv;
using kv::test::FacgesFixture;
using kv::test::find;
using kv::test::focus_on;
using kv::test::settle;

namespace {

struct KindCase {
    const char* kind;
    const char* file;
    const char* entry;    // shown by the kind switch
    const char* caption;  // of the list
    QColor colour;
};

const KindCase kKindCases[] = {
    {"BTR", "bontrs.mdb", "0 - Les Bons de Transfert", "Les Bons de transfert", QColor(255, 255, 192)},
    {"BTH", "histobtr.mdb", "1 - Les Bons de Transfert archivés", "Les Bons de transfert archivés", QColor(255, 192, 255)},
    {"DEV", "devis.mdb", "2 - Les Proformas ou Devis", "Les Proformas ou Devis", QColor(128, 255, 128)},
    {"LIV", "bonliv.mdb", "3 - Les Bons de Livraison", "Les Bons de Livraison", QColor(192, 192, 255)},
    {"LIH", "histoliv.mdb", "4 - Les Bons de Livraison archivés", "Les Bons de Livraison archivés", QColor(255, 192, 255)},
    {"FAC", "vente.mdb", "5 - Les Factures en cours", "Les Factures", QColor(255, 128, 128)},
    {"FAH", "historic.mdb", "6 - Les Factures archivées", "Les Factures archivées", QColor(255, 192, 255)},
    {"CDE", "commande.mdb", "7 - Les Commandes Clients", "Les Commandes Clients", QColor(255, 192, 192)},
    // A credit note is an invoice of "vente.mdb".
    {"AVO", "vente.mdb", "5 - Les Factures en cours", "Les Factures", QColor(255, 128, 128)},
};

class FacgesWindow : public FacgesFixture {};

TEST_F(FacgesWindow, OpensOnTheListOfEveryKind) {
    // One document in each database, its number telling the database apart.
    int n = 1;
    for (const KindCase& c : kKindCases) {
        if (QString::fromLatin1(c.kind) == QLatin1String("AVO")) continue;
        doc(QString::fromLatin1(c.file), number(QStringLiteral("00010%1").arg(n++)));
    }
    n = 1;
    for (const KindCase& c : kKindCases) {
        SCOPED_TRACE(c.kind);
        const QString kind = QString::fromLatin1(c.kind);
        open(kind);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Korvalis - Gestion des documents clients"));
        EXPECT_EQ(find<QComboBox>(w, "Combo10")->currentText(), QString::fromUtf8(c.entry));
        EXPECT_EQ(find<QLabel>(w, "lblDBGrid3")->text(), QString::fromUtf8(c.caption));
        EXPECT_EQ(list()->palette().color(QPalette::Base), c.colour);
        const QString expected =
            kind == QLatin1String("AVO") ? QStringLiteral("000106") : QStringLiteral("00010%1").arg(n++);
        EXPECT_EQ(listed(), QStringList{expected});
        // The list state: the entry area hidden, the frames of the kind.
        EXPECT_TRUE(shown("Frame200"));
        EXPECT_FALSE(shown("Frame100"));
        EXPECT_EQ(shown("Frame8"), kind == QLatin1String("FAC") || kind == QLatin1String("AVO"));
        EXPECT_EQ(shown("Frame7"), kind == QLatin1String("BTR"));
        EXPECT_EQ(shown("mskldat"), kind == QLatin1String("CDE"));
        EXPECT_EQ(shown("cmdtransfert2"), kind == QLatin1String("BTR") || kind == QLatin1String("CDE"));
        if (kind == QLatin1String("BTR")) {
            EXPECT_EQ(find<QPushButton>(w, "cmdtransfert2")->text(), "Transfert Dépôt");
        }
        if (kind == QLatin1String("CDE")) {
            EXPECT_EQ(find<QPushButton>(w, "cmdtransfert2")->text(), "Création Cde Fournis");
        }
        EXPECT_FALSE(shown("cmdedit"));
        EXPECT_EQ(text("Selfac"), "0");
        EXPECT_EQ(text("selclt"), "999999");
        EXPECT_EQ(text("selzone"), "X");
        EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join('|').toStdString();
        delete w.data();
    }
}

TEST_F(FacgesWindow, ConsignmentNotesListTheirOwnTables) {
    doc("vente.mdb", number("000300"));
    doc("vente.mdb", number("000301"), "strcsge", "strcsgl");
    open("CSG");
    EXPECT_EQ(listed(), QStringList{"000301"});
    EXPECT_TRUE(messages->texts().isEmpty());
}

// A kind's database lost (before the window opens, or while it is open) is named as every
// lost database is: absent, to be put back from a backup.
TEST_F(FacgesWindow, AKindWithoutDatabaseIsRefusedInPlainWords) {
    ASSERT_TRUE(QFile::remove(dataPath("devis.mdb")));
    const int beeps = kv::ui::beep_count();
    open("DEV");
    ASSERT_EQ(messages->texts().size(), 1);
    const auto lost = [&](const QString& file, const QString& list) {
        const QString said = messages->last();
        EXPECT_TRUE(said.startsWith(QStringLiteral("La base « %1 » est absente du dossier des données").arg(file)))
            << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("la liste des %1 ne peut pas être affichée").arg(list))) << said.toStdString();
        EXPECT_TRUE(said.endsWith("Remettez-la en place depuis une sauvegarde.")) << said.toStdString();
        EXPECT_FALSE(said.contains(inst->program())) << said.toStdString();
    };
    lost("devis.mdb", "Proformas ou Devis");
    EXPECT_EQ(list()->rowCountShown(), 0);
    EXPECT_EQ(kv::ui::beep_count(), beeps);  // no data-error report

    // The invoices' file lost while their list is open: the next reading of the list says so.
    messages->clear();
    delete w.data();
    doc("vente.mdb", number("000300"));
    open("FAC");
    EXPECT_EQ(listed(), QStringList{"000300"});
    ASSERT_TRUE(QFile::remove(dataPath("vente.mdb")));
    kv::test::type_into(w, "selclt", "000100");
    ASSERT_FALSE(messages->texts().isEmpty());
    lost("vente.mdb", "Factures");

    messages->clear();
    delete w.data();
    open("XYZ");
    EXPECT_EQ(messages->texts(), QStringList{"Le type de document \"XYZ\" n'est pas géré par cette fenêtre."});
}

TEST_F(FacgesWindow, PickListsCountTheirEntries) {
    client("000100", "CLINIQUE DU PARC", "");
    client("000200", "AMBULANCES BLEUES", "LYON");
    db.execute("update strclient set clt_fac = 'N' where clt_cod = '000200'");
    client("000300", "BERGER MEDICAL", "NANTES");
    param("R", "002", "DUPONT");
    param("R", "001", "MARTIN");
    param("Z", "KOD", "NORD");
    open("FAC");
    auto* combo1 = find<QComboBox>(w, "Combo1");
    // The client lists are read as each box is first used.
    focus_on(combo1);
    focus_on(find<QComboBox>(w, "Combo1b"));
    QStringList entries;
    for (int i = 0; i < combo1->count(); ++i) entries << combo1->itemText(i);
    // Invoiceable clients by name; a client without a town ends with " # ".
    EXPECT_EQ(entries, (QStringList{"999999 # Tous les clients", "000300 # BERGER MEDICAL # NANTES",
                                    "000100 # CLINIQUE DU PARC # "}));
    EXPECT_EQ(w->nbre_combo1, 3);
    EXPECT_EQ(w->nbre_combo1b, 3);
    EXPECT_EQ(find<QComboBox>(w, "Combo1b")->itemText(0), "999999 # Choisir un client");
    EXPECT_EQ(find<QComboBox>(w, "Combo16")->itemText(0), "001 # MARTIN");
    EXPECT_EQ(w->nbre_combo16, 2);
    EXPECT_EQ(w->nbre_combo3, 0);  // an empty coded list
    EXPECT_EQ(find<QComboBox>(w, "Combo8")->itemText(0), "X # toutes les zones");
    EXPECT_EQ(find<QComboBox>(w, "Combo8")->itemText(1), "KOD # NORD");
}

// The client lists are read when first used: the window opens with their first entries alone,
// and a name search typed before the list was ever dropped still finds its client.
TEST_F(FacgesWindow, TheClientListsAreReadWhenFirstUsed) {
    client("000100", "CLINIQUE DU PARC", "PARIS");
    client("000300", "BERGER MEDICAL", "NANTES");
    open("FAC");
    auto* combo1 = find<QComboBox>(w, "Combo1");
    EXPECT_EQ(combo1->count(), 1);
    EXPECT_EQ(combo1->currentText(), "999999 # Tous les clients");
    EXPECT_EQ(find<QComboBox>(w, "Combo1b")->count(), 1);
    EXPECT_EQ(w->nbre_combo1, 1);
    kv::test::type_into(w, "selnom", "berg");
    EXPECT_EQ(combo1->currentText(), "000300 # BERGER MEDICAL # NANTES");
    EXPECT_EQ(combo1->count(), 3);
    EXPECT_EQ(w->nbre_combo1, 3);
    EXPECT_EQ(find<QLineEdit>(w, "selclt")->text(), "000300");
    // Used again, the list is not read twice: a client added meanwhile comes with the next
    // opening.
    client("000200", "AMBULANCES BLEUES", "LYON");
    focus_on(combo1);
    EXPECT_EQ(combo1->count(), 3);
}

TEST_F(FacgesWindow, SalesRepresentativesCannotSwitchKind) {
    gv().user_profil = QStringLiteral("COM");
    open("BTR");
    EXPECT_FALSE(find<QComboBox>(w, "Combo10")->isEnabled());
    w->charge_liste_doc();
    EXPECT_FALSE(find<QComboBox>(w, "Combo10")->isEnabled());
}

TEST_F(FacgesWindow, DeletionButtonFollowsTheRight) {
    gv().droit_supp_doc = QStringLiteral("N");
    open("DEV");
    // Every list fill hides it; the deletion is reached through the row activation only.
    EXPECT_FALSE(shown("CmdSupprime"));
}

TEST_F(FacgesWindow, ClosingFromTheListClosesTheWindow) {
    open("FAC");
    gv().cre_auto = QStringLiteral("O");
    EXPECT_TRUE(w->close());
    settle();
    EXPECT_TRUE(w.isNull());
    EXPECT_TRUE(gv().cre_auto.isEmpty());
    EXPECT_TRUE(messages->texts().isEmpty());
}

// An edition hides the list while it prints a document and writes its totals back: shown
// again, the list reads them, on the row it was on. Neither its first showing nor the second
// reads every key of a history longer than a screenful of rows: a long history opens as fast
// as a short one.
TEST_F(FacgesWindow, TheListShownAgainReadsTheTotalsWrittenMeanwhile) {
    for (int n = 1; n <= 400; ++n) {
        Doc d = number(QStringLiteral("%1").arg(n, 6, 10, QChar(u'0')));
        d.ttc = 0;
        doc(QStringLiteral("vente.mdb"), d);
    }
    open("FAC");
    ASSERT_EQ(list()->valueAt(0, QStringLiteral("fac_no")).toString(), QStringLiteral("000400"));
    EXPECT_FALSE(list()->recordset().allKnown());
    const int row = 3;
    list()->setCurrentRecord(row);
    ASSERT_EQ(list()->currentText(QStringLiteral("fac_no")), QStringLiteral("000397"));
    w->hide();
    inst->open("vente.mdb").execute("update strface set fac_ttc = 240.5 where fac_no = '000397' and fac_lg = 'ENT'");
    w->show();
    settle();
    EXPECT_EQ(list()->currentRecord(), row);
    EXPECT_DOUBLE_EQ(list()->valueAt(row, QStringLiteral("fac_ttc")).toDouble(), 240.5);
    EXPECT_FALSE(list()->recordset().allKnown());
    // Scrolled to its end, the list still has every document.
    EXPECT_EQ(list()->rowCountShown(), 400);
}

TEST_F(FacgesWindow, CloseRequestOnEachTabOfAStoredDocument) {
    doc("bonliv.mdb", number("000500"));
    open("LIV");
    activate("000500");  // print? No: opened
    ASSERT_TRUE(shown("Frame100"));
    EXPECT_FALSE(shown("Frame200"));
    messages->clear();

    // Header tab: the change is abandoned, back to the list.
    EXPECT_FALSE(w->close());
    EXPECT_EQ(messages->texts(), QStringList{"Modification non effectuée"});
    EXPECT_FALSE(shown("Frame100"));
    EXPECT_TRUE(shown("Frame200"));
    EXPECT_EQ(gv().aig_modif, 0);

    // Lines tab: the entry must be finished first.
    activate("000500");
    messages->clear();
    tab(1);
    ASSERT_EQ(w->selected_tab(), 1);
    EXPECT_FALSE(w->close());
    EXPECT_EQ(messages->texts(), QStringList{"Veuillez terminer votre saisie"});
    EXPECT_TRUE(shown("Frame100"));

    // Footer tab: the document is committed and the list comes back; the window stays.
    messages->clear();
    tab(2);
    ASSERT_EQ(w->selected_tab(), 2);
    EXPECT_FALSE(w->close());
    EXPECT_FALSE(shown("Frame100"));
    EXPECT_TRUE(shown("Frame200"));
    ASSERT_FALSE(w.isNull());
    EXPECT_TRUE(w->isVisible());
}

TEST_F(FacgesWindow, ClosingATransferredDocumentGoesBackToTheListSilently) {
    Doc d = number("000700");
    d.cpt = "T";
    doc("vente.mdb", d);
    open("FAC");
    activate("000700");
    EXPECT_EQ(messages->texts(), (QStringList{"Voulez-vous imprimer ce document ? (non-> modifer/supprimer)",
                                              "Ce document n'est pas modifiable il est transféré",
                                              "Voulez-vous modifier le client ?"}));
    EXPECT_EQ(w->aig_affi, "O");
    messages->clear();
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(messages->texts().isEmpty());
    EXPECT_EQ(w->aig_affi, "N");
    EXPECT_TRUE(shown("Frame200"));
}

}  // namespace

namespace {

TEST_F(FacgesWindow, TheListClosesWhateverTabAnEarlierEntryLeftSelected) {
    doc("bonliv.mdb", number("000500"));
    open("LIV");
    activate("000500");
    tab(1);
    ASSERT_EQ(w->selected_tab(), 1);
    // The entry ends back on the list by another way than the close request.
    w->Frame100->hide();
    w->charge_liste_doc();
    messages->clear();
    EXPECT_TRUE(w->close());
    EXPECT_TRUE(messages->texts().isEmpty());
}

}  // namespace

namespace {

TEST_F(FacgesWindow, WithoutClientsTheFixedEntriesStayAndCount) {
    open("LIV");
    EXPECT_EQ(find<QComboBox>(w, "Combo1")->count(), 1);
    EXPECT_EQ(w->nbre_combo1, 1);
    EXPECT_EQ(w->nbre_combo1b, 1);
    EXPECT_EQ(find<QComboBox>(w, "Combo1b")->currentText(), "999999 # Choisir un client");
    // All zones: the product database is the main one.
    EXPECT_TRUE(w->Db5.path().endsWith("mondrel.mdb"));
}

}  // namespace
