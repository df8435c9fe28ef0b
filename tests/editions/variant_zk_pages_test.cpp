// The factoring edition's pages: consignment notes from their own tables, the order line, the
// summary on a page of its own when the lines end too low, text lines of a recap printed in
// place, and a delivery note of company KJ at its site VQ printed to a PDF file end to end.
#include "variant_fixture.h"
#include "pdf_layout.h"
#include "data/settings.h"
#include "editions/QV_docZK.h"
#include "platform/pdf/pdf_driver.h"

#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QProcess>

namespace kv::test {
namespace {

class FactoringPages : public VariantFixture {
protected:
    FactoringPages() : VariantFixture(QStringLiteral("ZK"), QStringLiteral("FACTOR SA")) {}
    int zk(const QString& kind, const QString& no, editions::EditionChoices c = {}) {
        return print(kind, no, no, c, editions::factoring_profile());
    }
    // A consignment note of "vente.mdb": its header, the placeholder line and its lines.
    void consignment(const QVariantMap& header, const std::vector<QVariantMap>& lines) {
        const db::Database d = inst.open("vente.mdb");
        insert(d, "strcsge", header);
        insert(d, "strcsgl", {{"fac_aa", "2026"}, {"fac_no", header.value("fac_no")}, {"fac_lg", "000"}, {"fac_ref", ""}});
        for (const QVariantMap& l : lines) insert(d, "strcsgl", l);
    }
    QVariant consignmentField(const QString& no, const QString& field) const {
        return inst.open("vente.mdb").scalar(
            QStringLiteral("select %1 from strcsge where fac_no = ? and fac_lg = 'ENT'").arg(field), {no});
    }
    std::vector<QVariantMap> articles(const QString& no, int n) const {
        std::vector<QVariantMap> lines;
        for (int i = 1; i <= n; ++i) lines.push_back(edition_line(no, i, QStringLiteral("R%1").arg(i), 1, 10.00));
        return lines;
    }
};

TEST_F(FactoringPages, ConsignmentNoteIsReadFromItsOwnTablesAndWrittenBackThere) {
    consignment(edition_header("000800"),
                {edition_line("000800", 1, "C", 2, 25.00, "2", 20.0, {{"fac_nbl", "000501"}}),
                 edition_line("000800", 2, "D", -1, 10.00)});
    insert(inst.open("vente.mdb"), "strcsge",
           edition_header("000800", {{"fac_lg", "F01"}, {"fac_blv", "000501"}, {"fac_datf", "02/03/2026"}}));
    // An invoice of the same number stays as it is.
    document("vente.mdb", edition_header("000800"), {edition_line("000800", 1, "FACT", 1, 99.00)});
    EXPECT_EQ(zk("CSG", "000800"), 1);
    EXPECT_EQ(at(200, 5050), "BON DE CONSIGNATION N° 000800 du 15/03/2026");  // a negative line changes nothing
    EXPECT_NE(printed("Bon de Livraison N° 000501 du 02/03/2026"), nullptr);
    EXPECT_NE(printed("Article C"), nullptr);
    EXPECT_EQ(printed("Article FACT"), nullptr);
    // Neither the subrogation notice nor the factoring answer: they are for invoices.
    EXPECT_EQ(rec().findTextContaining("Pour être libératoire", 0), nullptr);
    EXPECT_TRUE(consignmentField("000800", "fac_clm").isNull());
    EXPECT_DOUBLE_EQ(consignmentField("000800", "fac_ht").toDouble(), 40.0);
    EXPECT_DOUBLE_EQ(consignmentField("000800", "fac_ttc").toDouble(), 48.0);
    EXPECT_DOUBLE_EQ(headerField("vente.mdb", "000800", "fac_ht").toDouble(), 0.0);
    EXPECT_EQ(gv().typ_doc, "CSG");
}

TEST_F(FactoringPages, ConsignmentWindowTakesItsRangeAndPrints) {
    consignment(edition_header("000012"), {edition_line("000012", 1, "C", 1, 25.00)});
    auto* w = open<editions::QV_docZK>("CSG", "RED");
    EXPECT_EQ(w->windowTitle(), "Edition des Bons de Consignation");
    EXPECT_EQ(find<QGroupBox>(w, "Frame1")->title(), "SELECTION DES BONS DE CONSIGNATION A EDITER");
    EXPECT_TRUE(find<QGroupBox>(w, "Frame1")->font().underline());
    EXPECT_FALSE(shown("Cmdok"));
    EXPECT_FALSE(shown("Frame5"));  // the factoring answer comes with the copy counts
    type_into(w, "txtlastfac", "0");
    EXPECT_EQ(find<QLineEdit>(w, "txtlastfac")->text(), "000000");
    type_into(w, "txtfirstfac", "12");
    EXPECT_EQ(find<QLineEdit>(w, "txtfirstfac")->text(), "000012");
    EXPECT_EQ(find<QLineEdit>(w, "txtlastfac")->text(), "000012");  // it read "000000"
    type_into(w, "txtfirstfac", "13");
    EXPECT_EQ(find<QLineEdit>(w, "txtlastfac")->text(), "000012");  // a real end number stays
    type_into(w, "txtfirstfac", "12");
    click(w, "cmdvalide");
    settle();
    EXPECT_TRUE(shown("Frame4"));
    EXPECT_FALSE(shown("Frame3"));
    EXPECT_TRUE(shown("Frame5"));  // the factoring answer of company ZK for every kind but delivery notes
    EXPECT_EQ(find<QLineEdit>(w, "txtexpfa")->text(), "1");
    dialog.confirm(QStringLiteral("KORVALIS TEST"));
    messages.answer(ui::Answer::No);
    click(w, "Cmdok");
    settle();
    EXPECT_EQ(at(200, 5050), "BON DE CONSIGNATION N° 000012 du 15/03/2026");
    EXPECT_DOUBLE_EQ(consignmentField("000012", "fac_ht").toDouble(), 25.0);
}

TEST_F(FactoringPages, OrderLineNamesTheOrderOnlyWithItsReference) {
    struct Case {
        const char* refc;
        const char* datc;
        const char* line;
    } cases[] = {{"R-1", "01/03/2026", "Commande : R-1 du 01/03/2026"},
                 {"", "01/03/2026", " du 01/03/2026"},
                 {"R-1", "__/__/____", "Commande : R-1"},
                 {"", "__/__/____", ""},
                 {"", "", ""}};
    int n = 810;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const QString no = QStringLiteral("000%1").arg(n++);
        document("vente.mdb", edition_header(no, {{"fac_refc", c.refc}, {"fac_datc", c.datc}}),
                 {edition_line(no, 1, "A", 1, 10.00)});
        clearRecording();
        zk("FAC", no);
        EXPECT_EQ(at(200, 5300), QString::fromUtf8(c.line));
    }
}

TEST_F(FactoringPages, SummaryGoesToAPageOfItsOwnWhenTheLinesEndTooLow) {
    // Thirteen lines end at 12600: the page number would land at 13150, below 12900.
    document("vente.mdb", edition_header("000830"), articles("000830", 13));
    zk("FAC", "000830");
    EXPECT_EQ(printed("Article R13")->page, 1);
    // The page is closed once, as a full page: one closing rule, one page number.
    int numbers = 0, rules = 0;
    for (const print::PrintOp& op : rec().ops()) {
        if (op.page != 1) continue;
        if (op.text == "Page : 1") ++numbers;
        if (op.text == QString(155, u'_') && op.y > 12600) ++rules;
    }
    EXPECT_EQ(numbers, 1);
    EXPECT_EQ(rules, 1);
    EXPECT_EQ(at(100, 13500, 1), "");
    EXPECT_EQ(pages(), 2);
    // The next page has its head and the summary box, and its own page number right of the
    // box's top.
    EXPECT_EQ(at(200, 5050, 2), "FACTURE N° 000830 du 15/03/2026");
    EXPECT_NE(rec().findTextContaining("Pour être libératoire", 0), nullptr);
    EXPECT_TRUE(at(0, 13200, 2).startsWith(QString(117, u'_')));
    EXPECT_EQ(at(100, 13500, 2), "Code TVA");
    EXPECT_EQ(at(2300, 13900, 2), "130,00");
    EXPECT_EQ(at(7600, 14100, 2), "156,00  EUR");
    EXPECT_EQ(at(0, 14700, 2), "Mode de Règlement : Virement à 30 jours - Echéance : 14/04/2026");
    QStringList numbers2;
    for (const print::PrintOp& op : rec().ops())
        if (op.page == 2 && op.text.startsWith("Page : ")) numbers2 << op.text;
    EXPECT_EQ(numbers2, QStringList{"Page : 2"});
    EXPECT_EQ(at(10000, 13200, 2), "Page : 2");
    EXPECT_DOUBLE_EQ(headerField("vente.mdb", "000830", "fac_ttc").toDouble(), 156.0);

    // Twelve lines leave room: the box under them on the same page.
    clearRecording();
    document("vente.mdb", edition_header("000831"), articles("000831", 12));
    zk("FAC", "000831");
    EXPECT_EQ(pages(), 1);
    EXPECT_EQ(at(10000, 12850, 1), "Page : 1");
    EXPECT_EQ(at(100, 13500, 1), "Code TVA");
}

TEST_F(FactoringPages, RecapPrintsTextAndArticleLinesInPlace) {
    gv().cod_ste = QStringLiteral("ZJ");
    auto unit = [](int lg, const char* ref, const char* lot) {
        return edition_line("000840", lg, ref, 1, 100, "2", 20.0,
                            {{"fac_imm", QStringLiteral("%1").arg(lg, 8, 10, QChar(u'0'))}, {"fac_id1", lot}});
    };
    const std::vector<QVariantMap> lines{
        unit(1, "A", "L1"), unit(2, "A", "L1"),
        edition_line("000840", 3, "B", 1, 10.00),
        edition_line("000840", 4, "TX", 0, 0, "0", 0, {{"fac_li1", "Texte libre"}}),
        unit(5, "Z", "L2")};
    document("vente.mdb", edition_header("000840"), lines);
    editions::EditionChoices recap;
    recap.option3 = 1;
    zk("FAC", "000840", recap);
    // The group of A, then the article and the text each on the Y the previous row left.
    const print::PrintOp* group = nullptr;
    for (const print::PrintOp& op : rec().ops())
        if (op.kind == print::OpKind::Text && op.x == 10800 && op.text == "2") group = &op;
    ASSERT_NE(group, nullptr);
    const double article = printed("Article B")->y;
    const double text = printed("Texte libre")->y;
    // No row of their own: right under the rule that closed the row above, clear of its
    // stroke (which lies under the letters of the row it closes).
    EXPECT_EQ(article, group->y + 400);
    EXPECT_EQ(at(0, article - 200), QString(155, u'_'));
    EXPECT_EQ(text, article + 400);
    EXPECT_EQ(at(0, text - 200), QString(155, u'_'));
    EXPECT_EQ(recorded_crossings(rec()), QStringList());
    EXPECT_EQ(printed("Texte libre")->x, 1200);
    EXPECT_DOUBLE_EQ(headerField("vente.mdb", "000840", "fac_ht").toDouble(), 310.0);

    // One line per unit: the article and the text each open a row of their own, with its
    // column rules, 250 below the rule above.
    clearRecording();
    zk("FAC", "000840");
    const double ownArticle = printed("Article B")->y;
    const double own = printed("Texte libre")->y;
    EXPECT_EQ(own, ownArticle + 500);
    EXPECT_EQ(at(0, own - 50), "|");
    EXPECT_EQ(at(0, own - 300), QString(155, u'_'));
}

TEST_F(FactoringPages, SiteDeliveryNoteToPdfReadsBack) {
    gv().cod_ste = QStringLiteral("KJ");
    gv().cod_dossier = QStringLiteral("VQ");
    inst.open("blent.mdb").execute(
        QStringLiteral("insert into strbl (bl_cod, bl_l1, bl_l2, bl_l3, bl_l4, bl_l5) values (?,?,?,?,?,?)"),
        {"000900", "Bloc opératoire B", "Quai de livraison 3", QVariant(), QVariant(), "38000 GRENOBLE"});
    std::vector<QVariantMap> lines;
    for (int i = 1; i <= 14; ++i)
        lines.push_back(edition_line("000900", i, QStringLiteral("REF%1").arg(i), 1, 10.0 * i, "2", 20.0,
                                     {{"fac_tip", i == 2 ? "NON SOUMIS" : "1234567"}}));
    document("bonliv.mdb", edition_header("000900", {{"fac_trs", "COL"}, {"fac_btr", "B77"}}), lines);
    const QString file = inst.program() + "/livraison.pdf";
    pdf::PdfDriver driver;
    driver.setValue("Output", file);
    driver.writeSettings();
    picture("ent_VQ.bmp");
    picture("pied_VQ.bmp");
    dialog.confirm(pdf::PdfDriver::printerName());
    messages.answer(ui::Answer::Yes);  // with the site's letterhead and footer
    auto e = engine("LIV", "000900", "000900", editions::factoring_profile());
    editions::EditionChoices c;
    c.nbBl = 1;
    c.nbFa = 0;
    EXPECT_EQ(e->lance_edition(nullptr, c), 1);
    EXPECT_EQ(driver.pageCount(), 2);
    const QString text = pdf_text(file);
    const QStringList pagesText = text.split(u'\f');
    ASSERT_GE(pagesText.size(), 2);
    EXPECT_TRUE(pagesText[0].contains("Adresse de Livraison")) << text.toStdString();
    EXPECT_TRUE(pagesText[0].contains("Bloc opératoire B"));
    EXPECT_TRUE(pagesText[0].contains("38000 GRENOBLE"));
    EXPECT_FALSE(text.contains("CLINIQUE DU PARC - BLOC"));
    EXPECT_TRUE(pagesText[0].contains("BON DE LIVRAISON N° 000900 du 15/03/2026"));
    EXPECT_TRUE(pagesText[0].contains("Les produits sortent du dépôt principal"));
    EXPECT_TRUE(pagesText[0].contains("Page : 1"));
    EXPECT_TRUE(pagesText[0].contains("Report : "));
    EXPECT_TRUE(pagesText[1].contains("Adresse de Livraison"));  // on every page
    EXPECT_TRUE(pagesText[1].contains("NET A PAYER"));
    EXPECT_TRUE(pagesText[1].contains("Colissimo"));
    EXPECT_FALSE(text.contains("SOUMIS"));
    EXPECT_TRUE(text.contains("LPP : 1234567"));
    const QString images = run_tool("pdfimages", {"-list", file}, 30000);
    EXPECT_EQ(images.count(QRegularExpression("^\\s+[12]\\s+\\d+\\s+image", QRegularExpression::MultilineOption)), 4)
        << images.toStdString();  // letterhead and footer on each page
    keep_pdf(file, "KORVALIS_KEEP_ZK_PDF");
}

// An installation that names no factoring company: the notice of an assigned invoice names the
// one it has always named, in both its rows.
TEST_F(FactoringPages, NoticeNamesItsFactorWhenTheInstallationNamesNone) {
    const std::pair<const char*, const char*> settings[] = {{editions::kFactorAddressSetting, "12 rue des Arts 75002 PARIS"},
                                                            {editions::kFactorPhoneSetting, "01 40 00 00 00"},
                                                            {editions::kFactorAccountSetting, "30007  99999  00012345678  42"},
                                                            {editions::kFactorBankSetting, "BANQUE DU NORD"}};
    for (const auto& [key, value] : settings) data::set_setting(inst.program(), QLatin1String(key), QString::fromUtf8(value));
    ASSERT_FALSE(data::setting(inst.program(), QLatin1String(editions::kFactorNameSetting)).isValid());
    document("vente.mdb", edition_header("000920"), {edition_line("000920", 1, "A", 1, 10.00)});
    const QString file = inst.program() + "/affacturage.pdf";
    pdf::PdfDriver driver;
    driver.setValue("Output", file);
    driver.writeSettings();

    auto* w = open<editions::QV_docZK>("FAC", "EDT", "000920", "000920");
    EXPECT_EQ(find<QLineEdit>(w, "txtdureraro")->text(), "O");
    dialog.confirm(pdf::PdfDriver::printerName());
    messages.answer(ui::Answer::No);  // no letterhead
    click(w, "Cmdok");
    settle();
    EXPECT_EQ(messages.texts(), QStringList{"Edition avec Entete ? "});  // no setting said missing
    ASSERT_EQ(driver.pageCount(), 1);

    const std::vector<PdfPage> pages = pdf_pages(file);
    ASSERT_EQ(pages.size(), 1u);
    const QString text = pages.front().text();
    EXPECT_TRUE(text.contains("effectué directement à NATEXIS DURERARO 12 rue des Arts 75002 PARIS")) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8("d'affacturage. NATEXIS DURERARO devra être avisée de toute réclamation.")))
        << text.toStdString();
    EXPECT_EQ(pdf_overlaps(pages), QStringList());
    EXPECT_EQ(pdf_outside(pages), QStringList());
    keep_pdf(file, "KORVALIS_KEEP_ZK_NOTICE_PDF");
}

}  // namespace
}  // namespace kv::test
