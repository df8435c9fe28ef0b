// The printed pages: the supplier loan requests over two pages, and the reception window's
// confirmations and reception checks with their two letters, on the recording printer and once
// to a PDF file whose first page is rendered.
#include "reservation/loan_requests.h"
#include "tests/reservation/resa_fixture.h"
#include "tests/editions/pdf_words.h"

#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>

namespace kv::test::resa {
namespace {

// The row of the interventions grid that holds the date, -1 without one.
int row_of_date(ui::DataGrid* interventions, const QString& date) {
    int row = -1;
    for (int i = 0; i < interventions->rowCountShown(); ++i)
        if (interventions->valueAt(i, "int_resa_date").toString() == date) row = i;
    return row;
}

using print::OpKind;

class ResaPrint : public ResaCompany {
protected:
    void SetUp() override {
        ResaCompany::SetUp();
        for (const char* name : {"acc_KOD.jpg", "ver_KOD.jpg", "resa_frs_1.jpg", "resa_frs_2.jpg"}) picture(name);
    }
    // The equipment reception window at the confirmations of the intervention of 05/03/2027
    // (002 in slot 1, 001 in slot 2) of the only reservation; *lig gets the intervention's line.
    ui::DataGrid* atTheFifthOfMarch(r::QV_resa_mat*& w, QString* lig = nullptr) {
        w = open<r::QV_resa_mat>();
        double_click_cell(find<ui::DataGrid>(w, "DBGrid2"), 0, 0);
        auto* inter = find<ui::DataGrid>(w, "DBGrid3");
        int row = -1;
        for (int i = 0; i < inter->rowCountShown(); ++i)
            if (inter->valueAt(i, "int_resa_date").toString() == "05/03/2027") row = i;
        if (row < 0) return nullptr;
        if (lig) *lig = inter->valueAt(row, "int_resa_lig").toString();
        double_click_cell(inter, row, 0);
        return find<ui::DataGrid>(w, "DBGrid1");
    }
    // A picture of the program folder, 96 dots per inch.
    void picture(const QString& name, int w = 600, int h = 150) {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        p.drawRect(2, 2, w - 5, h - 5);
        p.drawText(20, 40, name);
        p.end();
        img.setDotsPerMeterX(3780);
        img.setDotsPerMeterY(3780);
        ASSERT_TRUE(img.save(inst->program() + "/" + name, "JPG"));
    }
    // A reservation of the zone with three lines; the first used by five interventions.
    QString fiveInterventions() {
        const data::NumberRequest kod = r::number_request(inst->data(), r::scope_from_context());
        r::ResaHeader h = header("000041", "01/03/2027", "02/03/2027", "__/__/____");
        h.liv_heure = "__:__";
        for (int i = 0; i < 5; ++i) h.liv_lieu_ad[i] = QStringLiteral("ADRESSE %1").arg(i + 1);
        const QString no = r::create_reservation(resa, kod, h);
        r::add_material(resa, no, {"REF-A", "ANCILLAIRE\r\nBOITE 1\r\nBOITE 2", "000001", "ORTHOMED", false, ""});
        r::add_material(resa, no, {"REF-B", "MOTEUR", "000002", "ARTICULA", true, ""});
        r::add_material(resa, no, {"REF-C", "IMPLANTS", "000001", "ORTHOMED", false, ""});
        for (int d = 3; d <= 7; ++d)
            r::add_intervention(resa, no, {QStringLiteral("%1/03/2027").arg(d, 2, 10, QLatin1Char('0')), "C01",
                                           "DR MARTIN", {"002", d == 5 ? "001" : "", d == 5 ? "" : "001", "", ""}});
        return no;
    }
};

TEST_F(ResaPrint, TheLoanRequestsRunOverTwoPagesAndOnePerLineStillToReserve) {
    const QString no = fiveInterventions();
    print::RecordingScope rec;
    print::ScriptedPrintDialog dialog;
    dialog.confirm("KORVALIS TEST");
    auto* w = open<r::QV_resa>();
    find<ui::DataGrid>(w, "DBGrid2")->setCurrentRecord(0);
    click(w, "cmdimp1");
    EXPECT_EQ(dialog.shown(), 1);
    const print::Recording& out = rec.recording();
    ASSERT_EQ(out.documentCount(), 1);
    EXPECT_EQ(out.pageCount(), 3);  // REF-A: two pages; REF-C: one; REF-B is available
    const auto at = [&](const QString& text, int page) -> const print::PrintOp* {
        for (const auto& op : out.opsOf(OpKind::Text, page))
            if (op.text == text) return new print::PrintOp(op);
        return nullptr;
    };
    std::unique_ptr<const print::PrintOp> more(at(" A suivre ", 1));
    ASSERT_TRUE(more);
    EXPECT_EQ(more->x, 6700);
    EXPECT_EQ(more->y, 13350);
    std::unique_ptr<const print::PrintOp> fifth(at("Pose N° 5", 2));
    ASSERT_TRUE(fifth);
    EXPECT_EQ(fifth->y, 5610);
    std::unique_ptr<const print::PrintOp> fourth(at("Pose N° 4", 1));
    ASSERT_TRUE(fourth);
    EXPECT_EQ(fourth->y, 12890);
    EXPECT_TRUE(at("N° " + no, 2));
    std::unique_ptr<const print::PrintOp> ref2(at("REF-A", 2));
    ASSERT_TRUE(ref2);
    EXPECT_EQ(ref2->y, 3950);
    std::unique_ptr<const print::PrintOp> pick(at("date inconnue", 2));
    ASSERT_TRUE(pick);
    EXPECT_EQ(pick->y, 13350);
    EXPECT_FALSE(at("date inconnue", 1));
    EXPECT_FALSE(at(" A suivre ", 2));
    // Designation lines at 5450, 5750, 6050; the delivery line without " avant ".
    std::unique_ptr<const print::PrintOp> boite2(at("BOITE 2", 1));
    ASSERT_TRUE(boite2);
    EXPECT_EQ(boite2->y, 6050);
    EXPECT_TRUE(at("mardi 02/03/2027", 1));
    EXPECT_TRUE(at("mer. 03/03/2027", 1));
    EXPECT_TRUE(at("Code Client : 000041", 1));
    EXPECT_TRUE(at("REF-C", 3));
    EXPECT_FALSE(out.findText("REF-B"));
    EXPECT_EQ(out.opsOf(OpKind::Picture, 2).size(), 1u);  // the continuation form picture
    // The printer run ends on the list.
    EXPECT_TRUE(find<ui::DataGrid>(w, "DBGrid2")->isVisible());
}

// A designation line longer than the page is printed up to the page's edge, not past it; its
// neighbours print whole.
TEST_F(ResaPrint, ADesignationLineLongerThanThePageStopsAtItsEdge) {
    const QString no = fiveInterventions();
    const QString flood(10000, QChar(u'W'));
    ASSERT_TRUE(r::change_material(resa, no, "003", {"REF-C", "COURTE\r\n" + flood + "\r\nFIN", "000001", "ORTHOMED",
                                                     false, ""}));
    const QString pdf = inst->program() + "/longue.pdf";
    print::ScriptedPrintDialog dialog;
    dialog.confirmFile(pdf);
    auto* w = open<r::QV_resa>();
    find<ui::DataGrid>(w, "DBGrid2")->setCurrentRecord(0);
    click(w, "cmdimp1");
    ASSERT_TRUE(QFileInfo::exists(pdf));
    QProcess bbox;
    bbox.start("pdftotext", {"-bbox", "-f", "3", "-l", "3", pdf, "-"});  // REF-C's page
    ASSERT_TRUE(bbox.waitForFinished(30000));
    const QString page = QString::fromUtf8(bbox.readAllStandardOutput());
    const auto width = QRegularExpression(R"re(<page width="([\d.]+)")re").match(page);
    ASSERT_TRUE(width.hasMatch()) << page.toStdString();
    const auto line = QRegularExpression(R"re(<word xMin="([\d.]+)" yMin="[\d.]+" xMax="([\d.]+)" yMax="[\d.]+">(W{20,})</word>)re")
                          .match(page);
    ASSERT_TRUE(line.hasMatch()) << page.toStdString();
    EXPECT_LE(line.captured(2).toDouble(), width.captured(1).toDouble() - 25);  // a margin kept at the right
    EXPECT_LT(line.captured(3).size(), 200);
    EXPECT_TRUE(page.contains(">COURTE<"));
    EXPECT_TRUE(page.contains(">FIN<"));
    const QString shot = qEnvironmentVariable("KV_RESA_LONG_SHOT");
    if (!shot.isEmpty()) QProcess::execute("pdftoppm", {"-png", "-r", "50", "-f", "3", "-l", "3", pdf, shot});
}

TEST_F(ResaPrint, TheChecksAllSpeakAndNothingIsPrintedWhenOneStops) {
    const data::NumberRequest kod = r::number_request(inst->data(), r::scope_from_context());
    const QString no = r::create_reservation(resa, kod, header("000041", today(), today()));
    r::add_material(resa, no, {"REF-A", "A", "000001", "ORTHOMED", true, ""});
    print::RecordingScope rec;
    print::ScriptedPrintDialog dialog;
    auto* w = open<r::QV_resa>();
    double_click_cell(find<ui::DataGrid>(w, "DBGrid2"), 0, 0);
    ASSERT_TRUE(find<QGroupBox>(w, "Frame1")->isVisible());
    messages->answer(ui::Answer::Yes);  // leaving the card: print the requests
    messages->answer(ui::Answer::No);   // all reserved: no reprint
    click(w, "cmdannule");
    EXPECT_EQ(messages->texts().mid(messages->texts().size() - 4),
              QStringList({"Voulez-vous imprimer les demandes de réservations fournisseurs ? ",
                           "Tous les matériels de la réservation : " + no + " ont été réservés chez les fournisseurs",
                           "Voulez-vous réimprimer les demandes de réservations fournisseurs ? ",
                           "Aucune intervention après le " + today() + " n'est programmée pour la réservation : " + no}));
    EXPECT_EQ(dialog.shown(), 0);
    EXPECT_EQ(rec.recording().documentCount(), 0);
    EXPECT_FALSE(find<QGroupBox>(w, "Frame1")->isVisible());
    EXPECT_TRUE(find<ui::DataGrid>(w, "DBGrid2")->isVisible());
    EXPECT_EQ(find<ui::DataGrid>(w, "DBGrid2")->rowCountShown(), 1);
}

TEST_F(ResaPrint, ConfirmationsAndReceptionChecksAreStoredAndTheirLettersPrinted) {
    const QString no = fiveInterventions();
    print::RecordingScope rec;
    print::ScriptedPrintDialog dialog;
    auto* w = open<r::QV_resa_mat>();
    auto* list = find<ui::DataGrid>(w, "DBGrid2");
    ASSERT_EQ(list->rowCountShown(), 1);
    double_click_cell(list, 0, 0);
    auto* inter = find<ui::DataGrid>(w, "DBGrid3");
    ASSERT_TRUE(inter->isVisible());
    ASSERT_EQ(inter->rowCountShown(), 5);
    // The intervention of 05/03/2027 holds 002 in slot 1 and 001 in slot 2.
    const int row = row_of_date(inter, "05/03/2027");
    ASSERT_GE(row, 0);
    double_click_cell(inter, row, 0);
    auto* work = find<ui::DataGrid>(w, "DBGrid1");
    ASSERT_TRUE(find<QGroupBox>(w, "Frame2")->isVisible());
    ASSERT_EQ(work->rowCountShown(), 2);
    EXPECT_EQ(work->valueAt(0, "mat_num").toString(), "001");
    EXPECT_LE(w->frameGeometry().width(), 1366);
    EXPECT_LE(w->frameGeometry().height(), 768);
    if (!qEnvironmentVariableIsEmpty("KV_RESA_MAT_SHOT")) w->grab().save(qEnvironmentVariable("KV_RESA_MAT_SHOT"));
    w->close();
    EXPECT_EQ(messages->last(), "Veuillez terminer votre saisie");

    work->editCell(0, "mat_acc", "CONF-77");
    work->editCell(0, "dat_acc", "28/02/2027");
    work->editCell(0, "acc_imp", "X");
    work->editCell(0, "ver_imp", "x");
    work->editCell(1, "dat_verif", "04/03/2027");
    // A cancelled dialog prints nothing but keeps what was stored.
    dialog.cancel();
    click(w, "cmdvalide");
    EXPECT_EQ(rec.recording().documentCount(), 0);
    EXPECT_EQ(field("select int_acc_pret2 || '|' || int_acc_dat2 || '|' || int_ver_dat1 || '|' || int_acc_pret1 "
                    "from strintervention where int_resa_date = '05/03/2027'"),
              "CONF-77|28/02/2027|04/03/2027|");
    EXPECT_FALSE(find<QGroupBox>(w, "Frame2")->isVisible());

    // Again, confirmed: the loan confirmation then the reception check, each its own job.
    double_click_cell(inter, row, 0);
    EXPECT_EQ(work->valueAt(0, "mat_acc").toString(), "CONF-77");
    EXPECT_EQ(work->valueAt(0, "acc_imp").toString(), "");
    work->editCell(0, "acc_imp", "X");
    work->editCell(0, "ver_imp", "X");
    dialog.confirm("KORVALIS TEST");
    click(w, "cmdvalide");
    EXPECT_EQ(dialog.shown(), 2);
    const print::Recording& out = rec.recording();
    ASSERT_EQ(out.documentCount(), 2);
    const auto find_in = [&](int doc, const QString& text) { return out.findText(text, doc); };
    const QString line = "ORTHOMED   R1  CONF-77";  // number 11000001: its last six digits read 1
    ASSERT_TRUE(find_in(1, line));
    EXPECT_EQ(find_in(1, line)->y, 8250);
    ASSERT_TRUE(find_in(1, "Zodero le 28/02/2027"));
    EXPECT_EQ(find_in(1, "Zodero le 28/02/2027")->y, 5000);
    ASSERT_TRUE(find_in(1, "BOITE 2"));
    EXPECT_EQ(find_in(1, "BOITE 2")->y, 10500);
    EXPECT_EQ(find_in(1, "BOITE 2")->font.size, 12);
    ASSERT_TRUE(find_in(2, "02/03/2027"));
    EXPECT_EQ(find_in(2, "02/03/2027")->y, 1900);
    EXPECT_EQ(find_in(2, "02/03/2027")->font.size, 22);
    ASSERT_TRUE(find_in(2, line));
    EXPECT_EQ(find_in(2, line)->y, 6600);
    ASSERT_TRUE(find_in(2, "ANCILLAIRE"));
    EXPECT_EQ(find_in(2, "ANCILLAIRE")->y, 7700);
    const auto pics = out.opsOf(OpKind::Picture, 0, 1);
    ASSERT_EQ(pics.size(), 1u);
    EXPECT_TRUE(pics[0].text.endsWith("acc_KOD.jpg"));
    EXPECT_EQ(pics[0].y, 500);
    EXPECT_EQ(pics[0].x2, 600 * 15);  // the picture at its own size

    // Without the reception letterhead: the loan letter, then the message once.
    QFile::remove(inst->program() + "/ver_KOD.jpg");
    double_click_cell(inter, row, 0);
    work->editCell(0, "acc_imp", "X");
    work->editCell(0, "ver_imp", "X");
    dialog.confirm("KORVALIS TEST");
    messages->clear();
    click(w, "cmdvalide");
    EXPECT_EQ(out.documentCount(), 3);
    EXPECT_EQ(messages->texts(), QStringList{"Edition impossible, le papier a entête est absent"});
    w->close();
    settle();
}

// A loan confirmation number longer than its field (30) is said when its row is validated;
// the row stays on screen as typed, and nothing of the intervention changes until it is
// corrected. The editor itself takes no more than the field holds.
TEST_F(ResaPrint, ARefusedConfirmationRowIsSaidAndKeptAsTyped) {
    fiveInterventions();
    r::QV_resa_mat* w = nullptr;
    auto* work = atTheFifthOfMarch(w);
    ASSERT_NE(work, nullptr);
    ASSERT_EQ(work->rowCountShown(), 2);
    const QString tooLong = QString(31, QChar(u'7'));
    messages->clear();
    work->editCell(1, "dat_verif", "04/03/2027");   // the neighbour, written
    work->editCell(0, "mat_acc", tooLong);
    ASSERT_EQ(messages->texts().size(), 1) << messages->texts().join("|").toStdString();
    EXPECT_TRUE(messages->texts().front().contains("mat_acc")) << messages->last().toStdString();
    EXPECT_EQ(work->valueAt(0, "mat_acc").toString(), tooLong);
    click(w, "cmdvalide");
    EXPECT_TRUE(find<QGroupBox>(w, "Frame2")->isVisible());
    EXPECT_EQ(work->valueAt(0, "mat_acc").toString(), tooLong);
    EXPECT_EQ(field("select int_acc_pret2 || '|' || int_ver_dat1 from strintervention "
                    "where int_resa_date = '05/03/2027'"),
              "|");

    // Corrected through the cell's own editor, which stops at 30 characters.
    work->show();
    work->setFocus();
    work->setCurrentIndex(work->model()->index(0, 1));
    press_key(work, Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(work->indexWidget(work->currentIndex()));
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, tooLong);
    EXPECT_EQ(editor->text(), tooLong.left(30));
    messages->clear();
    click(w, "cmdvalide");
    EXPECT_EQ(field("select int_acc_pret2 || '|' || int_ver_dat1 from strintervention "
                    "where int_resa_date = '05/03/2027'"),
              tooLong.left(30) + "|04/03/2027");
    EXPECT_FALSE(find<QGroupBox>(w, "Frame2")->isVisible());
}

// A slot given another material loses the loan confirmation and dates of the one it held;
// the slot whose material stays keeps its own.
TEST_F(ResaPrint, ASlotGivenAnotherMaterialLosesItsConfirmation) {
    const QString no = fiveInterventions();
    r::QV_resa_mat* w = nullptr;
    QString lig;
    auto* work = atTheFifthOfMarch(w, &lig);
    ASSERT_NE(work, nullptr);
    ASSERT_EQ(work->rowCountShown(), 2);
    work->editCell(0, "mat_acc", "CONF-1");   // material 001, slot 2
    work->editCell(0, "dat_acc", "28/02/2027");
    work->editCell(1, "mat_acc", "CONF-2");   // material 002, slot 1
    work->editCell(1, "dat_verif", "04/03/2027");
    click(w, "cmdvalide");
    const QString held = "select int_resa_mat1 || '|' || int_acc_pret1 || '|' || int_ver_dat1 || '|' || "
                          "int_resa_mat2 || '|' || int_acc_pret2 || '|' || int_acc_dat2 from strintervention "
                          "where int_resa_date = '05/03/2027'";
    ASSERT_EQ(field(held), "002|CONF-2|04/03/2027|001|CONF-1|28/02/2027");
    ASSERT_TRUE(r::change_intervention(resa, no, lig, {"05/03/2027", "C01", "DR MARTIN", {"002", "003", "", "", ""}}));
    EXPECT_EQ(field(held), "002|CONF-2|04/03/2027|003||");
}

TEST_F(ResaPrint, TheLoanRequestAndTheLetterGoToAPdfFile) {
    const QString no = fiveInterventions();
    const QString pdf = inst->program() + "/demande.pdf";
    print::ScriptedPrintDialog dialog;
    dialog.confirmFile(pdf);
    auto* w = open<r::QV_resa>();
    find<ui::DataGrid>(w, "DBGrid2")->setCurrentRecord(0);
    click(w, "cmdimp");
    ASSERT_TRUE(QFileInfo::exists(pdf));
    const QString text = pdf_text(pdf);
    EXPECT_TRUE(text.contains("Pose N° 5")) << text.toStdString();
    EXPECT_TRUE(text.contains("A suivre"));
    EXPECT_TRUE(text.contains("Code Client : 000041"));
    const QString png = inst->program() + "/demande";
    QProcess::execute("pdftoppm", {"-png", "-r", "60", "-f", "1", "-l", "1", pdf, png});
    const QString shot = qEnvironmentVariable("KV_RESA_SHOT");
    if (!shot.isEmpty()) QFile::copy(png + "-1.png", shot);
    EXPECT_TRUE(QFileInfo::exists(png + "-1.png"));

    // The reception letter to a PDF file as well.
    resa.execute("update strintervention set int_acc_pret3 = 'CONF-9' where int_resa_date = '03/03/2027'");
    const QString letter = inst->program() + "/lettre.pdf";
    print::set_current_printer(std::shared_ptr<print::Printer>(print::Printer::makePdf(letter)));
    r::PageContext c;
    c.programFolder = inst->program();
    c.zoneProfil = "KOD";
    const QString lig = field("select int_resa_lig from strintervention where int_resa_date = '03/03/2027'");
    ASSERT_TRUE(r::print_letter(print::current_printer(), r::LetterKind::ReceptionCheck, resa, no, lig, "001", c));
    const QString t2 = pdf_text(letter);
    EXPECT_TRUE(t2.contains("ORTHOMED") && t2.contains("R1") && t2.contains("CONF-9")) << t2.toStdString();
    EXPECT_TRUE(t2.contains("BOITE 1"));
    const QString shot2 = qEnvironmentVariable("KV_RESA_SHOT2");
    if (!shot2.isEmpty()) {
        QProcess::execute("pdftoppm", {"-png", "-r", "60", "-f", "1", "-l", "1", letter, shot2});
    }
}

// Names of wide capitals at their fields' full length (the supplier, the delivery place, the
// surgeon, the client and the issuer), printed to PDF files on the loan request and on both
// letters: each whole inside its column, before the next text of its row or the margin, no
// word over another, nothing past the paper's edge.
TEST_F(ResaPrint, WideNamesStayInsideTheirColumnsOnTheRequestAndTheLetters) {
    const QString wide(30, u'W');
    const data::NumberRequest kod = r::number_request(inst->data(), r::scope_from_context());
    r::ResaHeader h = header("000041", "01/03/2027", "02/03/2027", "__/__/____");
    h.nom_clt = wide;
    h.nom_emetteur = wide;
    h.liv_lieu_nom = wide;
    const QString no = r::create_reservation(resa, kod, h);
    r::add_material(resa, no, {"REF-A", "ANCILLAIRE", "000001", wide, false, ""});
    r::add_intervention(resa, no, {"03/03/2027", "C01", wide, {"001", "", "", "", ""}});
    resa.execute("update strintervention set int_acc_pret1 = 'CONF-9'");
    const QString lig = field("select int_resa_lig from strintervention where int_resa_date = '03/03/2027'");

    const QString request = inst->program() + "/demande-large.pdf";
    print::ScriptedPrintDialog dialog;
    dialog.confirmFile(request);
    auto* w = open<r::QV_resa>();
    find<ui::DataGrid>(w, "DBGrid2")->setCurrentRecord(0);
    click(w, "cmdimp");
    ASSERT_TRUE(QFileInfo::exists(request));
    struct Case {
        QString file;
        int wideNames;  // the wide names the page carries
        bool pickupMask;  // the pick-up date not yet known printed as it is stored
    };
    std::vector<Case> cases{{request, 3, false}};
    r::PageContext c;
    c.programFolder = inst->program();
    c.zoneProfil = "KOD";
    for (const r::LetterKind kind : {r::LetterKind::LoanConfirmation, r::LetterKind::ReceptionCheck}) {
        const QString letter = inst->program() + QStringLiteral("/lettre-large-%1.pdf").arg(cases.size());
        print::set_current_printer(std::shared_ptr<print::Printer>(print::Printer::makePdf(letter)));
        ASSERT_TRUE(r::print_letter(print::current_printer(), kind, resa, no, lig, "001", c));
        cases.push_back({letter, 4, kind == r::LetterKind::LoanConfirmation});
    }
    for (const Case& k : cases) {
        SCOPED_TRACE(k.file.toStdString());
        const std::vector<PdfPage> pages = pdf_pages(k.file);
        ASSERT_FALSE(pages.empty());
        EXPECT_EQ(pdf_overlaps(pages), QStringList());
        EXPECT_EQ(pdf_outside(pages), QStringList());
        int whole = 0;
        for (const PdfWord& wd : pages.front().words) whole += wd.text == wide || wd.text.startsWith(wide) ? 1 : 0;
        EXPECT_GE(whole, k.wideNames) << pages.front().text().toStdString();
        // The request says the pick-up is not known yet; the loan letter prints the stored date,
        // which is its mask.
        EXPECT_EQ(pages.front().text().contains("__/__/____"), k.pickupMask) << pages.front().text().toStdString();
    }
}

// Three letters of one run printed to the file chosen in the dialog: every letter keeps its
// page in the file, none writes over the one before.
TEST_F(ResaPrint, ThreeLettersOfOneRunToAPdfFileKeepTheirPages) {
    fiveInterventions();
    print::ScriptedPrintDialog dialog;
    auto* w = open<r::QV_resa_mat>();
    double_click_cell(find<ui::DataGrid>(w, "DBGrid2"), 0, 0);
    auto* inter = find<ui::DataGrid>(w, "DBGrid3");
    const int row = row_of_date(inter, "05/03/2027");
    ASSERT_GE(row, 0);
    double_click_cell(inter, row, 0);
    auto* work = find<ui::DataGrid>(w, "DBGrid1");
    ASSERT_EQ(work->rowCountShown(), 2);
    work->editCell(0, "mat_acc", "CONF-77");
    work->editCell(0, "dat_acc", "28/02/2027");
    work->editCell(0, "acc_imp", "X");
    work->editCell(0, "ver_imp", "X");
    work->editCell(1, "dat_verif", "04/03/2027");
    work->editCell(1, "ver_imp", "X");
    const QString pdf = inst->program() + "/lettres.pdf";
    dialog.confirmFile(pdf);
    click(w, "cmdvalide");
    EXPECT_EQ(dialog.shown(), 1);
    ASSERT_TRUE(QFileInfo::exists(pdf));
    QProcess info;
    info.start("pdfinfo", {pdf});
    ASSERT_TRUE(info.waitForFinished(30000));
    const QString pages = QString::fromUtf8(info.readAllStandardOutput());
    EXPECT_TRUE(pages.contains(QRegularExpression("Pages:\\s+3\\b"))) << pages.toStdString();
    const QString text = pdf_text(pdf);
    EXPECT_TRUE(text.contains("Zodero le 28/02/2027")) << text.toStdString();  // the loan confirmation, first
    EXPECT_EQ(text.count("\f"), 3) << text.toStdString();                      // a page per letter
    QProcess::execute("pdftoppm", {"-png", "-r", "60", pdf, inst->program() + "/lettres"});
    const QString shot = qEnvironmentVariable("KV_RESA_LETTERS");
    if (!shot.isEmpty()) QFile::copy(inst->program() + "/lettres-3.png", shot);
    w->close();
    settle();
}

}  // namespace
}  // namespace kv::test::resa
