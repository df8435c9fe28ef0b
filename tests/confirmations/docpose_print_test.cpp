// The print of placement confirmations: groups by supplier and renewal code, texts at their
// positions on the recording printer, the range bounds, the copies, and one run to PDF.
#include "confirmations/QV_docpose.h"
#include "confirmations/docpose_print.h"
#include "platform/print/print_dialog.h"
#include "platform/print/printer.h"
#include "tests/confirmations/facpose_fixture.h"
#include "tests/editions/pdf_words.h"

#include <QImage>
#include <QTemporaryDir>

namespace kv::test::pose {
namespace {

using namespace kv::confirmations;
using print::OpKind;

// Adds to the invoicing company three confirmations that differ in what splits them into sheets,
// and the helpers the print tests share. Tests change the stored rows before printing, so a test
// that needs another case alters its own confirmation and leaves this set-up alone.
class DocposePrint : public FacposeCompany {
protected:
    void SetUp() override {
        FacposeCompany::SetUp();
        // Stored as bare digits, so the sheet must build the dotted pairs itself.
        mondrel.execute("update strfournis set fou_fax1 = '0478123456' where fou_cod = '000001'");
        // 000030: two suppliers, the first with renewal codes O and X; a text line; an
        // invalid stored delivery date.
        addConfirmation(conf, mondrel, "2026", "000030", "000100", "16/03/2026",
                        {{"001", "IMP100", "L1", "26010001", 1}, {"002", "TX", "", "", 0}});
        // addConfirmation gives its lines the same text 'LIGNE'; a distinct one lets the tests
        // find the text line on each sheet.
        conf.execute("update strcdel set fac_li1 = 'PATIENT ALLERGIQUE' where fac_no = '000030' and fac_lg = '002'");
        // Inserted directly because addConfirmation writes supplier 000001 and renewal code 'O' on
        // its lines, and these two must fall into other groups: 000001 with 'X' and 000002 with
        // 'N'.
        conf.execute("insert into strcdel (fac_aa, fac_no, fac_lg, fac_ref, fac_li1, fac_lot, fac_fou, fac_rnv, "
                     "fac_cde, fac_qte) values ('2026', '000030', '004', 'IMP300', 'PLAQUE', NULL, '000001', 'X', "
                     "'OR26-000030', 1), ('2026', '000030', '007', 'IMP200', 'VIS', 'V1', '000002', 'N', "
                     "'26-000030', 2)");
        // addConfirmation leaves fac_cde empty; this is the number expected in the title of the
        // first sheet.
        conf.execute("update strcdel set fac_cde = 'OR26-000030' where fac_no = '000030' and fac_lg = '001'");
        conf.execute("update strcdee set fac_liv = '__/__/____', fac_hor = 'A RENOUVELER' where fac_no = '000030'");
        // 000032: another confirmation of the range; 000031 does not exist; 000040 is outside.
        addConfirmation(conf, mondrel, "2026", "000032", "000100", "17/03/2026", {{"001", "IMP100", "L2", "26010004", 1}});
        // Outside the range 000030 to 000032 of the direct print, but the end of the range typed
        // in the window test, where it adds one sheet per copy.
        addConfirmation(conf, mondrel, "2026", "000040", "000100", "17/03/2026", {{"001", "IMP100", "L2", "26010005", 1}});
    }

    // A job for a user without a zone, with no letterhead picture and the ordinary layout; tests
    // change the fields they are about. The numbers are passed padded to six digits, as they are
    // stored.
    PosePrintJob job(const QString& first, const QString& last, int copies = 1) const {
        PosePrintJob j;
        j.year = "2026";
        j.first = first;
        j.last = last;
        j.copies = copies;
        j.companyCode = "QX";
        j.companyName = "SOCIETE TEST";
        j.droitZone = "N";
        return j;
    }

    // Gives null when the text was not printed, so check the result before reading its position or
    // font.
    static const print::PrintOp* at(const print::Recording& r, const QString& text) { return r.findText(text); }
};

TEST(DocposeTexts, DayNamesRenewalAndFax) {
    EXPECT_EQ(pose_day_and_date("13/03/2018"), "Mardi 13/03/2018");
    // A text that is not a date comes back unchanged, without a day name.
    EXPECT_EQ(pose_day_and_date("__/__/____"), "__/__/____");
    EXPECT_EQ(pose_renewal_text("O", "X"), "AVEC RENOUVELLEMENT");
    // The second argument is the company name: code 'X' adds the mention of the missing supplier
    // order for SOCIETE, but not for TERAVEL.
    EXPECT_EQ(pose_renewal_text("X", "SOCIETE"), "AVEC RENOUVELLEMENT/sans cde Frs");
    EXPECT_EQ(pose_renewal_text("X", "TERAVEL"), "AVEC RENOUVELLEMENT");
    EXPECT_EQ(pose_renewal_text("N", "SOCIETE"), "SANS RENOUVELLEMENT");
    // The pairs are the digits' whatever the number was typed with.
    const std::pair<QString, QString> faxes[] = {{"0478123456", "04.78.12.34.56"}, {"04 72 11 20 31", "04.72.11.20.31"},
                                                 {"04.72.11.20.31", "04.72.11.20.31"}, {"", "...."},
                                                 {"04-72-11", "04.72.11.."}};
    // Five pairs are joined by four dots even when digits are missing: "04-72-11" gives 04, 72, 11
    // and two empty pairs, hence the two dots at its end, and an empty number gives the four dots
    // alone.
    for (const auto& [stored, printed] : faxes) EXPECT_EQ(pose_fax_text(stored), printed) << stored.toStdString();
}

TEST_F(DocposePrint, GroupsBySupplierAndRenewalWithTheTextsAtTheirPlaces) {
    // Opened before current_printer() is called, so that the printer taken is the one whose
    // operations the scope records.
    print::RecordingScope rec;
    print::Printer& out = print::current_printer();
    const int printed = print_pose_range(out, conf, mondrel, job("000030", "000032"));
    out.endDoc();
    // The result counts confirmations, not sheets: two here, although four sheets come out.
    EXPECT_EQ(printed, 2);  // 000030 and 000032, none for the missing 000031, not 000040
    const print::Recording& r = rec.recording();
    // Three groups of 000030 (000001/O, 000001/X, 000002/N) and one of 000032: four sheets.
    EXPECT_EQ(r.pageCount(), 4);
    // Sheets are numbered from 1 and follow the groups: 1 is supplier 000001 with 'O', 2 the same
    // supplier with 'X', 3 supplier 000002 with 'N', and 4 is confirmation 000032.
    const QStringList p1 = r.texts(1);
    EXPECT_TRUE(p1.contains("ORTHOMED"));
    EXPECT_TRUE(p1.contains("Fax : 04.78.12.34.56"));
    EXPECT_TRUE(p1.contains("Le 16/03/2026"));
    EXPECT_TRUE(p1.contains("CONFIRMATION DE POSE N° OR26-000030"));
    EXPECT_TRUE(p1.contains("AVEC RENOUVELLEMENT"));
    EXPECT_TRUE(p1.contains("PATIENT ALLERGIQUE"));
    EXPECT_TRUE(p1.contains("Date de Livraison : "));
    EXPECT_TRUE(p1.contains("__/__/____"));  // an invalid stored date prints as stored
    // The placement date stored by addConfirmation, 14/03/2026, gets its day name, unlike the date
    // of the letter above.
    EXPECT_TRUE(p1.contains("Samedi 14/03/2026"));
    EXPECT_TRUE(p1.contains("A RENOUVELER"));
    EXPECT_TRUE(p1.contains("Docteur DR MARTIN"));
    EXPECT_TRUE(p1.contains("Le Service Commercial"));
    // The job's company is SOCIETE TEST, so the 'X' group carries the longer mention.
    EXPECT_TRUE(r.texts(2).contains("AVEC RENOUVELLEMENT/sans cde Frs"));
    EXPECT_TRUE(r.texts(2).contains("PATIENT ALLERGIQUE"));  // every group repeats the text lines
    EXPECT_TRUE(r.texts(3).contains("ARTICULA"));
    EXPECT_TRUE(r.texts(3).contains("SANS RENOUVELLEMENT"));
    EXPECT_TRUE(r.texts(3).contains("Lieu d'intervention : "));
    EXPECT_TRUE(r.texts(4).contains("Le 17/03/2026"));

    // A text that is not found ends only this call, so the positions that follow are still
    // checked.
    const auto pos = [&](const QString& t, double x, double y) {
        const print::PrintOp* op = at(r, t);
        ASSERT_NE(op, nullptr) << t.toStdString();
        EXPECT_EQ(op->x, x) << t.toStdString();
        EXPECT_EQ(op->y, y) << t.toStdString();
    };
    pos("ORTHOMED", 6500, 1900);
    pos("Fax : 04.78.12.34.56", 6500, 2500);
    pos("Le 16/03/2026", 6500, 3000);
    pos("Service Commercial", 3500, 3700);
    pos("CONFIRMATION DE POSE N° OR26-000030", 3000, 4200);
    pos("Qté", 2200, 5300);
    // The article row stands at 5650 and the text line at 5950: rows are 300 apart, and the text
    // starts further left than the reference column.
    pos("IMP100", 2900, 5650);
    pos("PATIENT ALLERGIQUE", 2500, 5950);
    pos("Patient(e) : ", 2100, 10400);
    pos("DUPONT JEAN", 4500, 10400);
    pos("Dossier : ", 2100, 10700);
    pos("Chirurgien : ", 2100, 13700);
    pos("Le Service Commercial", 8000, 13700);
    pos("MERCI DE REPORTER SYSTEMATIQUEMENT LE N° DE DOSSIER DU CLIENT", 2000, 14300);
    pos("(OU LE NOM DU PATIENT) SUR VOTRE BON DE LIVRAISON", 3000, 14600);
    EXPECT_EQ(at(r, "CONFIRMATION DE POSE N° OR26-000030")->font.size, 17);
    EXPECT_TRUE(at(r, "CONFIRMATION DE POSE N° OR26-000030")->font.bold);
}

// A surgeon code kept with a trailing blank (as files taken over from elsewhere keep their
// codes) is the surgeon of the list all the same: the sheet names him.
TEST_F(DocposePrint, ASurgeonCodeStoredWithATrailingBlankNamesTheSurgeon) {
    mondrel.execute("insert into strparam (cod_par, num_par, lib_par) values ('H', '07', 'DR DURAND')");
    // The confirmation holds '07 ' and the list '07': compared as they stand, the two texts differ
    // and no name would be found.
    conf.execute("update strcdee set fac_chr = '07 ' where fac_no = '000032'");
    print::RecordingScope rec;
    print::Printer& out = print::current_printer();
    ASSERT_EQ(print_pose_range(out, conf, mondrel, job("000032", "000032")), 1);
    out.endDoc();
    EXPECT_TRUE(rec.recording().texts(1).contains("Docteur DR DURAND")) << rec.recording().texts(1).join("|").toStdString();
}

TEST_F(DocposePrint, LongConfirmationsKeepTheirLinesInsideTheTable) {
    for (const char* company : {"SOCIETE TEST", "HALDERWYN"}) {
        // Keeps the placeholder line '000' and clears the rest, so that the second company starts
        // from the same state and the line numbers can be inserted again.
        conf.execute("delete from strcdel where fac_no = '000032' and fac_lg <> '000'");
        // Twenty lines of one supplier and one renewal code make a single group, so only the
        // length of the table can call for another sheet. For i = 7 the line is '007' and its
        // reference R7.
        for (int i = 1; i <= 20; ++i)
            conf.execute("insert into strcdel (fac_aa, fac_no, fac_lg, fac_ref, fac_li1, fac_fou, fac_rnv, fac_qte) "
                         "values ('2026', '000032', ?, 'R' || ?, 'ART', '000001', 'N', 1)",
                         {QString::number(i).rightJustified(3, '0'), i});
        print::RecordingScope rec;
        PosePrintJob j = job("000032", "000032");
        j.companyName = company;
        print_pose_range(print::current_printer(), conf, mondrel, j);
        print::current_printer().endDoc();
        // The table ends higher for HALDERWYN. With rows 300 apart from 5650, the last one to fit
        // starts at 9850 for a bottom of 10100 (fifteen rows) and at 8050 for 8300 (nine rows), so
        // twenty lines overflow in both cases.
        const double bottom = QString(company) == "HALDERWYN" ? 8300 : 10100;
        int lines = 0;
        for (const print::PrintOp& op : rec.recording().opsOf(OpKind::Text))
            if (op.x == 2900 && op.y > 5300 && op.text.startsWith("R")) {
                ++lines;
                EXPECT_LE(op.y + 250, bottom) << company << " " << op.text.toStdString();
            }
        // Counted over all the sheets, so a line lost or printed twice at a page break shows.
        EXPECT_EQ(lines, 20) << company;
        EXPECT_TRUE(rec.recording().texts(1).contains("Page : 1")) << company;
    }
}

TEST_F(DocposePrint, TheMenuWindowPrintsARangeInCopiesAndToPdf) {
    print::ScriptedPrintDialog dialog;
    print::RecordingScope rec;
    auto* w = openPrint("RED");
    EXPECT_TRUE(find<QWidget>(w, "Frame2")->isHidden());
    type_into(w, "txtannee", "2026");
    // Typing the first number fills the empty last one. Later entries leave it alone: 50 then
    // exceeds 000040 and is refused, and 30 gives the range 000030 to 000040 printed below.
    type_into(w, "txtfirstfac", "40");
    EXPECT_EQ(text(w, "txtlastfac"), "000040");
    type_into(w, "txtfirstfac", "50");
    click(w, "cmdvalide");
    EXPECT_EQ(messages->last(), "N° FIN > N° DEBUT ??? ");
    type_into(w, "txtfirstfac", "30");
    click(w, "cmdvalide");
    EXPECT_FALSE(find<QWidget>(w, "Frame2")->isHidden());
    type_into(w, "txtexpfa", "2");
    // The answer is prepared before the click, because the dialog opens while the click is being
    // handled.
    dialog.confirm("KORVALIS TEST");
    click(w, "Cmdok");
    settle();
    EXPECT_TRUE(messages->texts().contains("Edition en cours"));
    // 000030 (3 groups) and 000032, 000040 (one each), two copies each.
    EXPECT_EQ(rec.recording().pageCount(), 10);
    // The context keeps the number of the last confirmation printed.
    EXPECT_EQ(gv().num_doc, "000040");

    // Once to a PDF file, read back.
    QTemporaryDir dir;
    const QString file = dir.filePath("confirmations.pdf");
    // Mode "EDT" takes its year and numbers from the context, so they are set before the window is
    // opened.
    gv().num_aa = "2026";
    gv().num_deb = gv().num_fin = "000030";
    auto* again = openPrint("EDT");
    dialog.confirmFile(file);
    click(again, "Cmdok");
    settle();
    const QString pdf = pdf_text(file);
    ASSERT_FALSE(pdf.isNull());
    EXPECT_TRUE(pdf.contains("CONFIRMATION DE POSE N° OR26-000030")) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains("Patient(e) :"));
    EXPECT_TRUE(pdf.contains("SANS RENOUVELLEMENT"));
    // The temporary folder disappears with the test; setting KV_KEEP_PDF to a path keeps a copy to
    // look at. QFile::copy does not replace a file already there.
    if (qEnvironmentVariableIsSet("KV_KEEP_PDF")) QFile::copy(file, qEnvironmentVariable("KV_KEEP_PDF"));
}

TEST_F(DocposePrint, LetterheadPicturesAndTheConsultationLayout) {
    QImage image(340, 330, QImage::Format_RGB32);
    // A new QImage holds undefined pixels until it is filled.
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(QDir(inst->program()).filePath("ent_QX.BMP")));
    ASSERT_TRUE(image.save(QDir(inst->program()).filePath("ent_QX.JPG")));
    ASSERT_TRUE(image.save(QDir(inst->program()).filePath("pied_QX.BMP")));
    const PoseLetterhead l = pose_letterhead(inst->program(), "QX");
    EXPECT_TRUE(l.header.endsWith("ent_QX.JPG"));  // the JPG file replaces the BMP one
    EXPECT_TRUE(l.footer.endsWith("pied_QX.BMP"));
    EXPECT_TRUE(pose_letterhead(inst->program(), "../QX").header.isEmpty());

    print::RecordingScope rec;
    PosePrintJob j = job("000032", "000032");
    j.headerPicture = l.header;
    j.footerPicture = l.footer;
    j.consultationLayout = true;
    print_pose_range(print::current_printer(), conf, mondrel, j);
    print::current_printer().endDoc();
    const auto pictures = rec.recording().opsOf(OpKind::Picture);
    // Asserted before the pictures are indexed: the header comes first, then the footer.
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[0].x, 4000);
    EXPECT_EQ(pictures[0].y, 500);
    // x2 holds the picture's width, not its right edge: 340 pixels x 15 / 3.4 = 1500. The division
    // is in floating point, hence the tolerance.
    EXPECT_NEAR(pictures[0].x2, 340 * 15 / 3.4, 1e-6);
    EXPECT_EQ(pictures[1].x, 20);
    EXPECT_EQ(pictures[1].y, 14300);  // the consultation's footer
    const print::Recording& r = rec.recording();
    ASSERT_NE(r.findText("Quantité"), nullptr);
    EXPECT_EQ(r.findText("Quantité")->x, 2200);
    // The reference moves from 2900 to 3800 in this layout, and the rules end by 9000.
    EXPECT_EQ(r.findText("IMP100")->x, 3800);
    EXPECT_EQ(r.findText("L2")->x, 6200);
    EXPECT_EQ(r.findText("LIGNE"), nullptr);  // no designation
    for (const print::PrintOp& op : r.opsOf(OpKind::Line)) EXPECT_LE(op.x2, 9000);
}

TEST_F(DocposePrint, AZoneUserSignsWithTheContactOfItsZone) {
    print::RecordingScope rec;
    PosePrintJob j = job("000032", "000032");
    j.droitZone = "O";
    j.userZone = "KOD";
    // The leading blank is kept as given, which is why the text expected below has two blanks
    // after "par".
    j.zoneContact = " M. DURAND";
    // The company name selects the other closing request, the one that ends by asking for a fax.
    j.companyName = "KESTRAN";
    print_pose_range(print::current_printer(), conf, mondrel, j);
    const print::Recording& r = rec.recording();
    ASSERT_NE(r.findText("Suivi par  M. DURAND"), nullptr);
    // The contact takes the place where "Le Service Commercial" stands for a user without a zone.
    EXPECT_EQ(r.findText("Suivi par  M. DURAND")->x, 8000);
    EXPECT_NE(r.findText("SUR VOTRE BON DE LIVRAISON.            A NOUS FAXER IMPERATIVEMENT."), nullptr);
}

// The confirmation that asks the supplier to restock a clinic's depot: its large line and
// the place block under it without one over the other, its note across the table's row
// without a column rule through it; on paper as on the recording.
TEST_F(DocposePrint, TheLargeLineAndTheNoteStayClearOfThePlaceAndTheRules) {
    addConfirmation(conf, mondrel, "2026", "000050", "000100", "18/03/2026",
                    {{"001", "IMP100", "L1", "26010001", 1}, {"002", "TX", "", "", 0}});
    conf.execute("update strcdel set fac_li1 = 'POSE EN URGENCE - NUIT DU SAMEDI' where fac_no = '000050' and fac_lg = '002'");
    conf.execute("update strcdel set fac_rnv = 'O' where fac_no = '000050' and fac_lg = '001'");
    // Fills the name and the five address rows, the tallest place block, so that whatever follows
    // it is pushed as far down as it can be.
    conf.execute("update strcdee set fac_hor = 'Merci de réassortir le dépôt de la clinique', fac_lvn = 'CHU DE LILLE', "
                 "fac_lv1 = '2 avenue Oscar Lambret', fac_lv2 = 'Bloc opératoire', fac_lv3 = 'Niveau -1', "
                 "fac_lv4 = 'Quai 4', fac_lv5 = '59000 LILLE' where fac_no = '000050'");
    // On the recording: the note's row open, the place under the large line's letters.
    {
        print::RecordingScope rec;
        print::Printer& out = print::current_printer();
        print_pose_range(out, conf, mondrel, job("000050", "000050"));
        out.endDoc();
        const print::Recording& r = rec.recording();
        const print::PrintOp* note = at(r, "POSE EN URGENCE - NUIT DU SAMEDI");
        ASSERT_NE(note, nullptr);
        EXPECT_EQ(note->x, 2500);
        // Looks at the vertical rules between the start of the note and x = 9000. A rule may stop
        // above the note's row or start below its middle, but not cross it: for a note at 5950, a
        // rule from 5300 to 7000 would cut it at 6100 and fail.
        for (const print::PrintOp& l : r.opsOf(OpKind::Line))
            if (l.x == l.x2 && l.x > note->x && l.x < 9000)
                EXPECT_FALSE(std::min(l.y, l.y2) < note->y + 150 && std::max(l.y, l.y2) > note->y + 150) << l.x;
        const print::PrintOp* large = at(r, "Merci de réassortir le dépôt de la clinique");
        const print::PrintOp* place = at(r, "Lieu de livraison : ");
        ASSERT_NE(large, nullptr);
        ASSERT_NE(place, nullptr);
        // textHeight measures with the printer's current font, so the large line's font is set
        // again before its height is asked for.
        out.setFontName(large->font.name);
        out.setFontSize(large->font.size);
        out.setFontBold(large->font.bold);
        EXPECT_GE(place->y, large->y + out.textHeight(large->text));
        // The surgeon's row and the request under the five address rows, not over them.
        const print::PrintOp* last = at(r, "59000 LILLE");
        const print::PrintOp* surgeon = at(r, "Chirurgien : ");
        ASSERT_NE(last, nullptr);
        ASSERT_NE(surgeon, nullptr);
        // One full row of 300 below the last address row.
        EXPECT_GE(surgeon->y, last->y + 300);
    }
    QTemporaryDir dir;
    const QString file = dir.filePath("reassort.pdf");
    // Holds the printer in use, so that it can be put back after the PDF one has replaced it.
    const std::shared_ptr<print::Printer> before = print::current_printer_handle();
    print::set_current_printer(std::shared_ptr<print::Printer>(print::Printer::makePdf(file)));
    print_pose_range(print::current_printer(), conf, mondrel, job("000050", "000050"));
    print::current_printer().endDoc();
    // Put back before the assertions, since a failed ASSERT leaves the test at once and the
    // following tests would go on printing to this file.
    print::set_current_printer(before);
    const std::vector<PdfPage> pages = pdf_pages(file);
    ASSERT_EQ(pages.size(), 1u);
    // Compared with an empty list rather than by size, so that a failure names the texts
    // concerned.
    EXPECT_EQ(pdf_overlaps(pages), QStringList());
    EXPECT_EQ(pdf_outside(pages), QStringList());
    if (qEnvironmentVariableIsSet("KV_KEEP_PDF")) QFile::copy(file, qEnvironmentVariable("KV_KEEP_PDF"));
}

TEST_F(DocposePrint, ACancelledDialogPrintsNothingAndClosesTheWindow) {
    print::ScriptedPrintDialog dialog;
    print::RecordingScope rec;
    gv().num_deb = gv().num_fin = "000030";
    auto* w = openPrint("EDT");
    // Turns null when the window is deleted, which happens once settle() has run the events; w
    // itself must not be used after that.
    QPointer<QV_docpose> alive(w);
    EXPECT_TRUE(find<QWidget>(w, "Frame1")->isHidden());
    EXPECT_EQ(text(w, "txtexpfa"), "1");
    dialog.cancel();
    click(w, "Cmdok");
    settle();
    EXPECT_FALSE(alive);
    // Not even an empty document is started.
    EXPECT_EQ(rec.recording().documentCount(), 0);
    EXPECT_TRUE(messages->texts().isEmpty());
    EXPECT_EQ(print::current_printer().orientation(), 1);
}

}  // namespace
}  // namespace kv::test::pose
