// Company ZK in the two barcode editions: the factoring answer written to an invoice's fac_clm
// ("Z" and "T" kept, never on a credit note or a delivery note), the subrogation notice on every
// page of an invoice or credit note answered "O", the bank references of client 030003, and
// the question of each window driven as an operator does. Company KJ at its site VQ: the
// delivery address of a delivery note from "blent.mdb".
#include "barcode_kstr_fixture.h"
#include "editions/QV_docbarre.h"
#include "editions/QV_docbarreKstr.h"

#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace kv::test {
namespace {

class ZkBarcode : public KstrFixture {
protected:
    ZkBarcode() : KstrFixture(QStringLiteral("ZK"), QStringLiteral("FACTOR SA")) {}
    int notices() const {
        int n = 0;
        for (const print::PrintOp& op : rec().ops())
            n += op.kind == print::OpKind::Text &&
                 op.text == "Pour être libératoire, le règlement de cette facture doit être effectué directement à";
        return n;
    }
    // Units at 100.00: the first of firstQty, the others of otherQty (-1: returned).
    std::vector<QVariantMap> units(const QString& no, int count, double firstQty = 1, double otherQty = 1) {
        std::vector<QVariantMap> lines;
        for (int i = 1; i <= count; ++i) {
            const double q = i == 1 ? firstQty : otherQty;
            lines.push_back(barcode_unit(no, i, QStringLiteral("U%1").arg(i), QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0')),
                                         "3183410", {{"fac_qte", q}, {"fac_ht", 100.0 * q}, {"fac_ttc", 120.0 * q}}));
        }
        return lines;
    }
};

TEST_F(ZkBarcode, FactoringAnswerAndNoticeOnInvoicesCreditNotesAndDeliveryNotes) {
    struct Case {
        const char* name;
        bool kstr;
        const char* kind;
        QVariant stored;   // fac_clm before the run
        const char* answer;
        double firstQty, otherQty;  // a credit note when the total is negative
        int noticePages;   // pages carrying the notice
        QVariant written;  // fac_clm after the run
    };
    const Case cases[] = {
        {"invoice O", false, "FAC", QVariant(), "O", 1, 1, 2, "O"},
        {"invoice N", false, "FAC", "O", "N", 1, 1, 0, "N"},
        {"invoice T kept", true, "FAC", "T", "O", 1, 1, 2, "T"},
        {"invoice Z kept", true, "FAC", "Z", "N", 1, 1, 0, "Z"},
        {"mixed invoice", false, "FAC", QVariant(), "O", -1, 1, 2, "O"},
        {"credit note", false, "FAC", QVariant(), "O", -1, -1, 2, QVariant()},
        {"credit note, variant", true, "FAC", "N", "O", -1, -1, 2, "N"},
        {"delivery note", true, "LIV", "123", "O", 1, 1, 0, "123"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearRecording();
        messages.clear();
        const QString no = QStringLiteral("%1").arg(100 + n++, 6, 10, QLatin1Char('0'));
        const QString file = QLatin1String(c.kind) == "LIV" ? "bonliv.mdb" : "vente.mdb";
        // Eight lines of one code: two pages in either frame.
        document(file, edition_header(no, {{"fac_clm", c.stored}}), units(no, 8, c.firstQty, c.otherQty));
        editions::EditionChoices ch;
        ch.factoring = QLatin1String(c.answer);
        if (QLatin1String(c.kind) == "LIV") {
            ch.nbBl = 1;
            ch.nbFa = 0;
        }
        const auto& profile = c.kstr ? editions::company_barcode_profile() : editions::barcode_profile();
        EXPECT_EQ(print(c.kind, no, no, ch, profile), 1);
        EXPECT_TRUE(messages.texts().contains("Edition avec Entete ? "));
        EXPECT_EQ(pages(), 2);
        EXPECT_EQ(notices(), c.noticePages);
        EXPECT_EQ(headerField(file, no, "fac_clm"), c.written);
        if (c.noticePages) {
            EXPECT_EQ(at(5500, 1000, 2), QString(73, u'_'));  // cut at the printable width
            EXPECT_EQ(at(5500, 1400, 2), "DURERARO AFFACTURAGE 12 rue des Arts 75002 PARIS");
            EXPECT_EQ(at(7500, 1600, 2), "Tél : 01 40 00 00 00 ");
            EXPECT_EQ(at(5500, 1800, 2), "qui a acquis notre créance par voie de subrogation dans le cadre d'un contrat");
            EXPECT_EQ(at(5500, 2000, 2), "d'affacturage. DURERARO AFFACTURAGE devra être avisée de toute réclamation.");
            EXPECT_EQ(at(5500, 2200, 2), "RIB : 30007  99999  00012345678  42   Domiciliation : BANQUE DU NORD");
            EXPECT_EQ(at(5500, 2400, 2), QString(73, u'_'));
            EXPECT_EQ(rec().findText("d'affacturage. DURERARO AFFACTURAGE devra être avisée de toute réclamation.", 0)->font.size, 9);
        }
        // Company ZK's heads.
        EXPECT_NE(text("P.U."), nullptr);
        EXPECT_NE(text("Montant"), nullptr);
        EXPECT_EQ(text("P.U. HT"), nullptr);
    }
}

TEST_F(ZkBarcode, BankReferencesOfClient030003Only) {
    const QString line = "Références bancaires : IBAN FR76 3000 7999 9900 0123 4567 842 - BIC NORDFRPP";
    struct Case {
        const char* name;
        bool kstr;
        const char* kind;
        const char* client;
        double x, y;  // where the line stands; y 0: not printed
    };
    const Case cases[] = {
        // Under the payment row and the three mentions, which stand under the box.
        {"barcode invoice", false, "FAC", "030003", 0, 14500 + 3 * 200 + 200},
        // 200 under the payment row at (700, 14400).
        {"variant invoice", true, "FAC", "030003", 0, 14600},
        {"variant delivery note", true, "LIV", "030003", 0, 0},
        {"barcode delivery note", false, "LIV", "030003", 0, 0},
        {"another client", true, "FAC", "000001", 0, 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearRecording();
        const QString no = QStringLiteral("%1").arg(200 + n++, 6, 10, QLatin1Char('0'));
        const QString file = QLatin1String(c.kind) == "LIV" ? "bonliv.mdb" : "vente.mdb";
        document(file, edition_header(no, {{"fac_clt", QLatin1String(c.client)}}), units(no, 1));
        editions::EditionChoices ch;
        if (QLatin1String(c.kind) == "LIV") {
            ch.nbBl = 1;
            ch.nbFa = 0;
        }
        print(c.kind, no, no, ch, c.kstr ? editions::company_barcode_profile() : editions::barcode_profile());
        const print::PrintOp* bank = text(line);
        if (c.y == 0) {
            EXPECT_EQ(rec().findTextContaining("Références bancaires", 0), nullptr);
            continue;
        }
        ASSERT_TRUE(bank);
        EXPECT_EQ(bank->x, c.x);
        EXPECT_EQ(bank->y, c.y);
        EXPECT_EQ(bank->font.size, 9);
        EXPECT_FALSE(bank->font.bold);
    }
}

TEST_F(ZkBarcode, TheQuestionOfEachWindowAsTheOperatorAnswersIt) {
    document("vente.mdb", edition_header("000300"), units("000300", 1));
    {
        auto* w = open<editions::QV_docbarre>("FAC", "EDT", "000300");
        ASSERT_TRUE(w->loaded());
        EXPECT_TRUE(find<QGroupBox>(w, "Frame5")->isVisibleTo(w));
        EXPECT_EQ(find<QLabel>(w, "Label7")->text(), "Edition Dureraro ?");
        auto* box = find<QLineEdit>(w, "txtaffacturage");
        EXPECT_EQ(box->text(), "O");
        // A lower-case answer is refused: "O" again, the focus in the box, nothing printed.
        type_into(w, "txtaffacturage", "o");
        click(w, "Cmdok");
        settle();
        ASSERT_TRUE(window);
        EXPECT_EQ(box->text(), "O");
        EXPECT_TRUE(box->hasFocus());
        EXPECT_TRUE(rec().ops().empty());
        type_into(w, "txtaffacturage", "N");
        dialog.confirm(QStringLiteral("KORVALIS TEST"));
        click(w, "Cmdok");
        settle();
        EXPECT_FALSE(window);
        EXPECT_NE(text("FACTURE N° 000300 du 15/03/2026"), nullptr);
        EXPECT_EQ(notices(), 0);
        EXPECT_EQ(headerField("vente.mdb", "000300", "fac_clm").toString(), "N");
    }
    clearRecording();
    {
        // The variant in a reprint: the question only once the range is confirmed.
        auto* w = open<editions::QV_docbarreKstr>("FAC", "RED", QString());
        ASSERT_TRUE(w->loaded());
        EXPECT_FALSE(find<QGroupBox>(w, "Frame5")->isVisibleTo(w));
        type_into(w, "txtfirstfac", "300");
        type_into(w, "txtlastfac", "300");
        click(w, "cmdvalide");
        EXPECT_TRUE(find<QGroupBox>(w, "Frame5")->isVisibleTo(w));
        EXPECT_EQ(find<QLabel>(w, "Label7")->text(), "Edition Dureraro ?");
        EXPECT_EQ(find<QLineEdit>(w, "txtdureraro")->text(), "O");
        EXPECT_EQ(find<QLineEdit>(w, "txtexpfa")->text(), "3");
        type_into(w, "txtexpfa", "1");
        dialog.confirm(QStringLiteral("KORVALIS TEST"));
        click(w, "Cmdok");
        settle();
        EXPECT_FALSE(window);
        EXPECT_EQ(notices(), 1);
        EXPECT_EQ(headerField("vente.mdb", "000300", "fac_clm").toString(), "O");
    }
    {
        // Delivery notes are not asked.
        document("bonliv.mdb", edition_header("000301"), units("000301", 1));
        auto* w = open<editions::QV_docbarreKstr>("LIV", "EDT", "000301");
        ASSERT_TRUE(w->loaded());
        EXPECT_FALSE(find<QGroupBox>(w, "Frame5")->isVisibleTo(w));
        EXPECT_EQ(find<QLineEdit>(w, "txtdureraro")->text(), "N");
        delete w;
    }
}

// ---- Company KJ at its site VQ -------------------------------------------------------------

class KjBarcode : public KstrFixture {
protected:
    KjBarcode() : KstrFixture(QStringLiteral("KJ"), QStringLiteral("SOCIETE KJ")) {}
    void SetUp() override {
        KstrFixture::SetUp();
        gv().cod_dossier = QStringLiteral("VQ");
        const char* insert = "insert into strbl (bl_cod, bl_l1, bl_l2, bl_l3, bl_l4, bl_l5) values (?,?,?,?,?,?)";
        inst.open("blent.mdb").execute(insert, {"000401", "CLINIQUE DES ALPES", "Quai de livraison B", QVariant(), "  ", "38000 GRENOBLE"});
        inst.open("blent.mdb").execute(insert, {"000402", "  ", QVariant(), "", " ", QVariant()});
        for (const char* no : {"000401", "000402", "000403"})
            document("bonliv.mdb", edition_header(QLatin1String(no)), {barcode_unit(QLatin1String(no), 1, "A", "0001", "3183410")});
    }
    int deliver(const QString& no, const editions::EditionProfile& profile = editions::barcode_profile()) {
        editions::EditionChoices c;
        c.nbBl = 1;
        c.nbFa = 0;
        return print("LIV", no, no, c, profile);
    }
};

TEST_F(KjBarcode, DeliveryNoteWithAndWithoutARecordedAddress) {
    EXPECT_EQ(deliver("000401"), 1);
    // The address block of company KJ from 2300, the delivery address in place of the client's.
    EXPECT_EQ(at(6500, 2300), "Adresse de Livraison");
    EXPECT_EQ(at(6500, 2550), "CLINIQUE DES ALPES");
    EXPECT_EQ(at(6500, 2800), "Quai de livraison B");
    EXPECT_EQ(at(6500, 3050), "");
    EXPECT_EQ(at(6500, 3550), "38000 GRENOBLE");
    EXPECT_EQ(text("CLINIQUE DU PARC - BLOC"), nullptr);
    EXPECT_EQ(at(0, 4750), "CLIENT N° : 000001");
    // Blank lines only, or no row: the client's own name and address.
    for (const char* no : {"000402", "000403"}) {
        clearRecording();
        EXPECT_EQ(deliver(QLatin1String(no)), 1) << no;
        EXPECT_EQ(at(6500, 2300), "CLINIQUE DU PARC - BLOC") << no;
        EXPECT_EQ(at(6500, 2550), "Service achats") << no;
        EXPECT_EQ(text("Adresse de Livraison"), nullptr) << no;
    }
    // The variant edition prints no delivery address.
    clearRecording();
    EXPECT_EQ(deliver("000401", editions::company_barcode_profile()), 1);
    EXPECT_EQ(text("Adresse de Livraison"), nullptr);
    EXPECT_EQ(at(6500, 2900), "CLINIQUE DU PARC - BLOC");
}

TEST_F(KjBarcode, TheAddressFileOfTheSecondCompanyAndAMissingFile) {
    // The second company's folder holds its own file; the data folder's is not read then.
    const QString second = inst.data() + "/second/";
    ASSERT_TRUE(QDir().mkpath(second));
    ASSERT_TRUE(QFile::copy(inst.data() + "/blent.mdb", second + "blent.mdb"));
    db::Database::open(second + "blent.mdb").execute("update strbl set bl_l1 = 'HOPITAL NORD' where bl_cod = '000401'");
    gv().chemin_ste2 = second;
    EXPECT_EQ(deliver("000401"), 1);
    EXPECT_EQ(at(6500, 2550), "HOPITAL NORD");
    // A folder without the file: the window reports it at its load and prints nothing.
    gv().chemin_ste2 = inst.data() + "/empty/";
    ASSERT_TRUE(QDir().mkpath(gv().chemin_ste2));
    clearRecording();
    messages.clear();
    // The window closes itself (and is deleted) once the event loop runs: look at it before.
    gv().typ_doc = QStringLiteral("LIV");
    gv().mode_edt = QStringLiteral("EDT");
    gv().num_deb = gv().num_fin = QStringLiteral("000401");
    auto* w = new editions::QV_docbarre;
    window = w;
    EXPECT_FALSE(w->loaded());
    ASSERT_FALSE(messages.texts().isEmpty());
    EXPECT_TRUE(messages.last().contains("blent.mdb")) << messages.last().toStdString();
    settle();
    EXPECT_FALSE(window);
    EXPECT_TRUE(rec().ops().empty());
    // Another site of company KJ, or an invoice, never reads it.
    gv().cod_dossier = QStringLiteral("ZJ");
    auto* other = open<editions::QV_docbarre>("LIV", "EDT", "000401");
    EXPECT_TRUE(other->loaded());
    delete other;
}

}  // namespace
}  // namespace kv::test
