// The print run: the range and its gaps, the copy series, the printer dialog and its cancel,
// the requests that cannot print, an error in the middle of a run, the letterheads, the
// shipping record of delivery and transfer notes.
#include "edition_fixture.h"
#include "platform/ui/progress.h"

#include <QImage>
#include <QPainter>

namespace kv::test {
namespace {

using EditionRun = EditionFixture;

// 000011 is never created, so the range has a hole between two existing bounds. 000013 does exist
// but lies past the end.
TEST_F(EditionRun, RangeWithAGapPrintsEachDocumentOnItsOwnPages) {
    for (const char* no : {"000010", "000012"})
        document("vente.mdb", edition_header(no), {edition_line(no, 1, "A", 1, 10.00)});
    document("vente.mdb", edition_header("000013"), {edition_line("000013", 1, "A", 1, 10.00)});
    // The result counts documents printed, not numbers in the range: 000010 to 000012 spans three
    // numbers and gives 2.
    EXPECT_EQ(print("FAC", "000010", "000012"), 2);
    EXPECT_EQ(pages(), 2);
    EXPECT_EQ(printed("FACTURE N° 000010 du 15/03/2026")->page, 1);
    EXPECT_EQ(printed("FACTURE N° 000012 du 15/03/2026")->page, 2);
    EXPECT_EQ(rec().findTextContaining("000013", 0), nullptr);
    // No empty sheet: every page has output, and the job was ended once.
    EXPECT_EQ(rec().opsOf(print::OpKind::EndDoc, 0, 0).size(), 1u);
    // EndDoc carries the last page of the job. A blank sheet after the second invoice would make
    // this 3.
    EXPECT_EQ(rec().opsOf(print::OpKind::EndDoc, 0, 0).front().page, 2);
}

TEST_F(EditionRun, RequestsThatCannotPrintSaySo) {
    document("vente.mdb", edition_header("000010"), {edition_line("000010", 1, "A", 1, 10.00)});
    editions::EditionChoices none;
    none.nbFa = 0;
    EXPECT_EQ(print("FAC", "000010", "000010", none), 0);
    EXPECT_EQ(messages.last(), "Aucun exemplaire n'est demandé : aucun document n'est imprimé.");
    // A missing bound refuses the whole request, even though 000010 exists. A number missing
    // inside the range is merely skipped, as the test above shows.
    EXPECT_EQ(print("FAC", "000009", "000010"), 0);
    EXPECT_EQ(messages.last(), "Le document N° 000009 n'existe pas : aucun document n'est imprimé.");
    // 000011 does not exist either, yet the message expected is the one about the order of the
    // bounds.
    EXPECT_EQ(print("FAC", "000011", "000010"), 0);
    EXPECT_EQ(messages.last(), "N° FIN > N° DEBUT ??? ");
    EXPECT_EQ(print("FAC", "", ""), 0);
    EXPECT_TRUE(messages.last().startsWith("Le numéro du premier et du dernier document"));
    // Neither the dialog count nor the recording is cleared on the way, so these two checks cover
    // all four requests above.
    EXPECT_EQ(dialog.shown(), 0);  // nothing asked of the printer
    EXPECT_TRUE(rec().ops().empty());
}

TEST_F(EditionRun, CancelledPrinterDialogEndsQuietly) {
    document("vente.mdb", edition_header("000010"), {edition_line("000010", 1, "A", 1, 10.00)});
    // The engine is driven directly because print() scripts a printer answer of its own, and this
    // run must meet the cancel.
    auto e = engine("FAC", "000010", "000010");
    dialog.cancel();
    EXPECT_EQ(e->lance_edition(nullptr, {}), 0);
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_TRUE(rec().opsOf(print::OpKind::Text, 0, 0).empty());
    // The document holds a line of 10.00, so an amount still at 0 shows that the cancelled run did
    // not write to the header.
    EXPECT_DOUBLE_EQ(headerField("vente.mdb", "000010", "fac_ht").toDouble(), 0.0);
}

TEST_F(EditionRun, ErrorInTheRunIsReportedAndThePagesMadeAreDelivered) {
    document("vente.mdb", edition_header("000010"), {edition_line("000010", 1, "A", 1, 10.00)});
    document("vente.mdb", edition_header("000011"), {edition_line("000011", 1, "A", 1, 10.00)});
    // The engine is built while strparrgt still exists, so the error arises inside lance_edition
    // and not during set-up.
    auto e = engine("FAC", "000010", "000011");
    // The payment modes disappear under the run: the footer's lookup fails.
    mondrel.execute("drop table strparrgt");
    dialog.confirm(QStringLiteral("KORVALIS TEST"));
    e->lance_edition(nullptr, {});
    // This must be an ASSERT: with fewer than two messages, at(1) below would read past the end of
    // the list.
    ASSERT_EQ(messages.texts().size(), 2);  // "Edition en cours", then the report
    EXPECT_NE(messages.texts().at(1), "Edition en cours");
    const auto ends = rec().opsOf(print::OpKind::EndDoc, 0, 0);
    // Even after the error the job is closed exactly once, which is what delivers the page already
    // made.
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends.front().page, 1);  // the first page went to the printer
    EXPECT_EQ(rec().findTextContaining("000011", 0), nullptr);
}

TEST_F(EditionRun, CompanyWithoutPrinterDialogPrintsAtOnce) {
    // The settings row and the current company code move to AB together, so that the run finds
    // settings for its company.
    mondrel.execute("update strspecif set spe_cod = 'AB'");
    gv().cod_ste = QStringLiteral("AB");
    document("vente.mdb", edition_header("000010"), {edition_line("000010", 1, "A", 1, 10.00)});
    auto e = engine("FAC", "000010", "000010");
    // No printer answer is scripted here. The run returns 1, its one document, where a cancelled
    // dialog gives 0.
    EXPECT_EQ(e->lance_edition(nullptr, {}), 1);
    EXPECT_EQ(dialog.shown(), 0);
    // The "Edition en cours" message of the other runs is not shown to this company either.
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(EditionRun, LetterheadsAreFoundWithoutRegardToCaseAndAJpgReplacesTheBmp) {
    // The two pictures differ in width, 300 against 600, so the width alone tells which file was
    // picked. The file names mix upper and lower case on purpose.
    QImage bmp(300, 100, QImage::Format_RGB32);
    bmp.fill(Qt::red);
    bmp.save(inst.program() + "/ENT_ab.BMP");
    QImage jpg(600, 200, QImage::Format_RGB32);
    jpg.fill(Qt::blue);
    jpg.save(inst.program() + "/ent_AB.jpg");
    // With true as last argument the JPG wins over the BMP; with false the BMP is taken although
    // the JPG is there.
    EXPECT_EQ(editions::find_letterhead(inst.program(), "ent_", "AB", true).width(), 600);
    EXPECT_EQ(editions::find_letterhead(inst.program(), "ent_", "AB", false).width(), 300);
    // No file begins with "pied_", and the result is a null image rather than an error.
    EXPECT_TRUE(editions::find_letterhead(inst.program(), "pied_", "AB", true).isNull());

    gv().cod_ste = QStringLiteral("AB");
    document("vente.mdb", edition_header("000010"), {edition_line("000010", 1, "A", 1, 10.00)});
    print("FAC", "000010", "000010");
    const auto pictures = rec().opsOf(print::OpKind::Picture, 0, 0);
    ASSERT_EQ(pictures.size(), 1u);
    // "Kestran" layout of the company that is not QX: at (4000, 500), its own size / 3.4.
    EXPECT_EQ(pictures[0].x, 4000);
    EXPECT_EQ(pictures[0].y, 500);
    // x2 holds the printed width, not the right edge: 600 * 15 / 3.4 is about 2647.06. The BMP,
    // 300 wide, would give about 1323.53.
    EXPECT_NEAR(pictures[0].x2, 600 * 15 / 3.4, 0.01);
}

TEST_F(EditionRun, QxCompanyTakesTheLetterheadOfTheChosenCode) {
    QImage img(300, 100, QImage::Format_RGB32);
    img.fill(Qt::green);
    // QX gets only a letterhead and NVT only a footer, so the single picture of each run shows by
    // its position which code was used.
    img.save(inst.program() + "/ent_QX.bmp");
    img.save(inst.program() + "/pied_NVT.jpg");
    document("vente.mdb", edition_header("000010"), {edition_line("000010", 1, "A", 1, 10.00)});
    editions::EditionChoices c;
    c.option1 = 0;  // "Zodero": the company's own pictures
    print("FAC", "000010", "000010", c);
    ASSERT_EQ(rec().opsOf(print::OpKind::Picture, 0, 0).size(), 1u);
    EXPECT_EQ(rec().opsOf(print::OpKind::Picture, 0, 0)[0].x, 0);
    // Without this the letterhead of the first run would still be recorded, and the count below
    // would be 2.
    clearRecording();
    c.option1 = 2;  // "Nuveth": the pictures of the code NVT, here only a footer
    print("FAC", "000010", "000010", c);
    const auto pictures = rec().opsOf(print::OpKind::Picture, 0, 0);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0].x, 20);
    EXPECT_EQ(pictures[0].y, 14300);
}

// Adds to the edition fixture the shipping database and one delivery note, 000070, that has no
// shipping record yet.
class ShippingRun : public EditionFixture {
protected:
    ShippingRun() : EditionFixture(QStringLiteral("QX"), QStringLiteral("KESTRAN SAM")) {}
    void SetUp() override {
        EditionFixture::SetUp();
        expedition = inst.open(QStringLiteral("expedition.mdb"));
        document("bonliv.mdb", edition_header("000070", {{"fac_l5", "69003 LYON"}}), {edition_line("000070", 1, "A", 1, 10.00)});
    }
    int records() const { return expedition.scalar("select count(*) from strexpedition").toInt(); }
    // Sets the invoice copies to 0, so that only the delivery series print: delivery(2, 1) makes 2
    // + 1 = 3 pages for a one-page note.
    editions::EditionChoices delivery(int bl, int fp = 0) {
        editions::EditionChoices c;
        c.nbBl = bl;
        c.nbFp = fp;
        c.nbFa = 0;
        return c;
    }
    // The tests read through this handle what the run stored, and also use it to plant records
    // before a run.
    db::Database expedition;
};

TEST_F(ShippingRun, FirstPrintAsksAndRecordsThePendingNote) {
    // Answers are used up in the order the messages appear, so the Ok for the first message must
    // be queued before the Yes.
    messages.answer(ui::Answer::Ok);   // "Edition en cours"
    messages.answer(ui::Answer::Yes);  // send to shipping
    print("LIV", "000070", "000070", delivery(2, 1));
    EXPECT_EQ(messages.texts(), (QStringList{"Edition en cours", "Voulez-vous envoyer ce document au service des expéditions ? "}));
    ASSERT_EQ(records(), 1);  // once per document and run, whatever the series
    db::Recordset r = expedition.openRecordset("select * from strexpedition");
    EXPECT_EQ(r.text("exp_type"), "BL");
    EXPECT_EQ(r.text("exp_numero"), "000070");
    EXPECT_EQ(r.text("exp_client"), "000001");
    EXPECT_EQ(r.text("exp_nom"), "CLINIQUE DU PARC");
    EXPECT_EQ(r.text("exp_l5"), "69003 LYON");
    EXPECT_EQ(r.text("exp_date_fac"), "15/03/2026");
    // The same date with the year first, 15/03/2026 becoming 20260315, so that sorting the text
    // sorts by date.
    EXPECT_EQ(r.text("exp_date_fac_tri"), "20260315");
    EXPECT_EQ(r.text("exp_date_charge"), "__/__/____");
    // The empty date in sortable form: the slashes of "__/__/____" go and eight blanks remain,
    // four for the year and two each for month and day.
    EXPECT_EQ(r.text("exp_date_charge_tri"), "________");
    EXPECT_EQ(r.text("exp_date_exp"), "__/__/____");
    EXPECT_EQ(r.text("exp_zone"), "ADM");
    EXPECT_EQ(r.text("exp_abr"), "GUV");
    EXPECT_EQ(pages(), 3);

    // Printed again while pending: removed without a word; a third print asks again.
    messages.clear();
    print("LIV", "000070", "000070", delivery(1));
    EXPECT_EQ(records(), 0);
    EXPECT_EQ(messages.texts(), QStringList{"Edition en cours"});
    // The previous print removed the record, so the note counts as new again. No answer is
    // scripted, which works as a No.
    print("LIV", "000070", "000070", delivery(1));
    EXPECT_EQ(messages.texts().last(), "Voulez-vous envoyer ce document au service des expéditions ? ");
    EXPECT_EQ(records(), 0);  // answered No: nothing recorded
}

TEST_F(ShippingRun, TakenInChargeOrShippedRecordsAreLeftAlone) {
    const struct {
        const char* charge;
        const char* shipped;
        const char* message;
    } cases[] = {
        {"16/03/2026", "__/__/____",
         "ce document a déjà été pris en charge mais pas expédié, il ne sera pas renvoyé à l'expédition, veuillez le traiter manuellement."},
        {"16/03/2026", "17/03/2026",
         "ce document a déjà été expédié, il ne sera pas renvoyé à l'expédition, veuillez le traiter manuellement."},
    };
    for (const auto& c : cases) {
        // Each case starts from exactly one record, so the count of 1 after the print means it was
        // neither removed nor doubled.
        expedition.execute("delete from strexpedition");
        expedition.execute("insert into strexpedition (exp_type, exp_numero, exp_date_charge, exp_date_exp) values ('BL', '000070', ?, ?)",
                           {QString::fromLatin1(c.charge), QString::fromLatin1(c.shipped)});
        messages.clear();
        clearRecording();
        // The shipping refusal does not stop the print: the note still comes out and is counted.
        EXPECT_EQ(print("LIV", "000070", "000070", delivery(1)), 1);
        // The messages have accented letters and need fromUtf8; the dates are plain ASCII, for
        // which fromLatin1 is enough.
        EXPECT_EQ(messages.texts().last(), QString::fromUtf8(c.message));
        EXPECT_EQ(records(), 1);
        EXPECT_EQ(expedition.scalar("select exp_date_charge from strexpedition").toString(), QString::fromLatin1(c.charge));
        EXPECT_NE(printed("BON DE LIVRAISON N° 000070 du 15/03/2026"), nullptr);
    }
}

TEST_F(ShippingRun, NoShippingStepForTheArchivesOrUserZot) {
    document("histoliv.mdb", edition_header("000071"), {edition_line("000071", 1, "A", 1, 10.00)});
    print("LIH", "000071", "000071", delivery(1));
    // The user changes only after the archive print, so each exclusion is tested alone. Note
    // 000070 has no record, so another user would be asked about it here.
    gv().user_abr = QStringLiteral("ZOT");
    print("LIV", "000070", "000070", delivery(1));
    // The list covers both runs: one progress message each and no shipping question.
    EXPECT_EQ(messages.texts(), (QStringList{"Edition en cours", "Edition en cours"}));
    EXPECT_EQ(records(), 0);
}

// The print of a range shows its progress, one count per document of the range.
TEST_F(EditionRun, ARangeCountsItsDocuments) {
    for (const char* no : {"000010", "000011", "000012"})
        document("vente.mdb", edition_header(no), {edition_line(no, 1, "A", 1, 10.00)});
    std::vector<std::pair<int, int>> counts;
    // The observer keeps a reference to the local counts and outlives the print, so it must be
    // removed before the test returns.
    ui::set_progress_observer([&](const QString&, int done, int total) { counts.emplace_back(done, total); });
    EXPECT_EQ(print("FAC", "000010", "000012"), 3);
    ui::set_progress_observer({});
    ASSERT_FALSE(counts.empty());
    // The total is known before the first document is done: the first call reports 0 of 3, the
    // last one 3 of 3. The calls between are not checked.
    EXPECT_EQ(counts.front(), std::make_pair(0, 3));
    EXPECT_EQ(counts.back(), std::make_pair(3, 3));
}

}  // namespace
}  // namespace kv::test
