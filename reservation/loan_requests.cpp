/*
 * Paints the supplier loan requests and the two letters at fixed positions on a printer object,
 * from rows of the reservation tables. Both print functions bring the reservation number to its
 * stored form, look up their rows and paint each page from back to front: pictures first, then the
 * texts over them. The helpers set the font before they measure or print, because the printer
 * keeps it from one call to the next. An unknown reservation or a missing letterhead returns
 * before the printer is touched; otherwise endDoc closes the single document.
 */
#include "reservation/loan_requests.h"

#include "platform/print/column_text.h"
#include "platform/print/picture_files.h"
#include "platform/print/printer.h"
#include "reservation/resa_store.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLocale>
#include <QRegularExpression>

namespace kv::reservation {
namespace {

// Sets size and weight on each call, so a text never inherits those of the one before; the font
// name stays the one the caller set. Nothing is measured or cut here: column_at and
// designation_line are for texts that must keep to a width.
void text_at(print::Printer& p, double x, double y, const QString& text, double size, bool bold) {
    p.setFontSize(size);
    p.setFontBold(bold);
    p.setCurrentX(x);
    p.setCurrentY(y);
    p.print(text);
}

// The right margin of the pages' texts, inside the printable area.
constexpr double kRightMargin = 600;

// A name or label inside its column, from x up to right (the next text of its row, or the
// right margin): smaller where the column does not hold it, on the rows under it where no
// size does.
void column_at(print::Printer& p, double x, double y, double right, const QString& text, double size, bool bold) {
    p.setFontSize(size);
    p.setFontBold(bold);
    print::print_column(p, x, y, right, text);
}
double page_right(const print::Printer& p) { return p.scaleWidth() - kRightMargin; }

// A designation line as the page holds it from x on, in 12 points: a longer line is cut before
// the printable area's edge (the right margin of the letter's other texts), never printed past.
QString designation_line(print::Printer& p, double x, const QString& text) {
    // The width depends on the current font, so the line is measured in the size and weight its
    // callers then print it with.
    p.setFontSize(12);
    p.setFontBold(false);
    const double room = p.scaleWidth() - x - kRightMargin;
    if (p.textWidth(text) <= room) return text;
    // Binary search for the longest beginning that fits: `fits` characters fit, `over` characters
    // do not. With 80 characters of which 50 fit, mid runs 40, 60, 50, 55, 52, 51 and the loop
    // ends with 50. When not even one character fits, the result is empty.
    int fits = 0, over = static_cast<int>(text.size());
    while (over - fits > 1) {
        const int mid = (fits + over) / 2;
        (p.textWidth(text.left(mid)) <= room ? fits : over) = mid;
    }
    return text.left(fits);
}

// A missing file and one that QImage cannot read both give a null image, which paint_pictures
// leaves out.
QImage program_picture(const QString& folder, const QString& name) {
    const QString path = QDir(folder).filePath(name);
    if (!QFileInfo::exists(path)) return {};
    return QImage(path);
}

// The lines of a designation, cut at each line break.
QStringList designation(const QString& text) {
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t.split(QLatin1Char('\n'));
}

struct Pictures {
    QImage form1, form2, head, foot;
};

// Called at the start of each page, before its texts, because a new page starts blank and later
// drawing covers earlier drawing. `first` selects the form of a request's opening page; its
// continuation pages take the other one.
void paint_pictures(print::Printer& p, const Pictures& pics, bool first, const PageContext& c) {
    const bool veldrin = c.nomSte.trimmed().toUpper() == QLatin1String("VELDRIN");
    if (!pics.head.isNull()) {
        if (veldrin) {
            // In this layout the head takes the dimensions of the foot when there is one, so both
            // come out equally large; without a foot it keeps its own.
            const QSizeF s = pics.foot.isNull() ? print::Printer::pictureSize(pics.head)
                                                : print::Printer::pictureSize(pics.foot);
            p.paintPicture(pics.head, 0, 0, s.width() / 1.1, s.height() / 1.1);
        } else {
            const QSizeF s = print::Printer::pictureSize(pics.head);
            p.paintPicture(pics.head, 4000, 500, s.width() / 3.4, s.height() / 3.4);
        }
    }
    const QImage& form = first ? pics.form1 : pics.form2;
    if (!form.isNull()) p.paintPicture(form, 0, 1800);
    if (!pics.foot.isNull()) {
        const QSizeF s = print::Printer::pictureSize(pics.foot);
        if (veldrin)
            p.paintPicture(pics.foot, 0, 14900, s.width() / 1.1, s.height() / 1.1);
        else
            p.paintPicture(pics.foot, 20, 14300, s.width() / 3.3, s.height() / 3.3);
    }
}

}  // namespace

QString weekday_name(const QString& date, bool abbreviated) {
    // The mask of an empty date does not parse and gives no weekday, so a caller joining weekday
    // and date prints just a space and the mask.
    const QDate d = QDate::fromString(date, QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid()) return QString();
    return QLocale(QLocale::French, QLocale::France)
        .dayName(d.dayOfWeek(), abbreviated ? QLocale::ShortFormat : QLocale::LongFormat);
}

int print_loan_requests(print::Printer& p, const db::Database& resa, const QString& no, const QStringList& lines,
                        const PageContext& c) {
    const QString n = resa_number(no);
    db::Recordset r = resa.openRecordset(QStringLiteral("select * from strresa where resa_no = ?"), {n});
    if (r.eof()) return 0;
    Pictures pics;
    pics.form1 = program_picture(c.programFolder, QStringLiteral("resa_frs_1.jpg"));
    pics.form2 = program_picture(c.programFolder, QStringLiteral("resa_frs_2.jpg"));
    pics.head = print::find_program_picture(c.programFolder, QStringLiteral("ent_") + c.codSte, true);
    pics.foot = print::find_program_picture(c.programFolder, QStringLiteral("pied_") + c.codSte, true);
    p.setFontName(QStringLiteral("Arial Narrow"));
    p.setFontSize(15);
    p.setFontBold(false);
    const QString today = c.today.toString(QStringLiteral("dd/MM/yyyy"));
    const QString todayLine = QLocale(QLocale::French, QLocale::France).dayName(c.today.dayOfWeek()) +
                              QLatin1Char(' ') + today;
    int pages = 0;
    bool firstRequest = true;
    for (const QString& lig : lines) {
        db::Recordset m = resa.openRecordset(
            QStringLiteral("select * from strmateriel where mat_resa_num = ? and mat_resa_lig = ?"), {n, lig});
        // A line number without a row is passed over before newPage, so it leaves no blank page.
        // The numbers must come as stored, such as "001", since they are not padded here.
        if (m.eof()) continue;
        if (!firstRequest) p.newPage();
        firstRequest = false;
        ++pages;
        // The texts shared by the opening and the continuation pages of a request. x 7300 is both
        // the right limit of the supplier's name and the start of the issuer's.
        const auto head3 = [&] {
            column_at(p, 2700, 2450, 7300, m.text("mat_frs_nom"), 15, false);
            column_at(p, 7300, 2450, page_right(p), c.userLib, 15, false);
            text_at(p, 2700, 3100, todayLine, 15, false);
            text_at(p, 1200, 4150, QStringLiteral("N° ") + n, 20, true);
        };
        // First page head.
        paint_pictures(p, pics, true, c);
        head3();
        text_at(p, 4500, 4150, m.text("mat_resa_ref"), 14, true);
        double y = 5150;
        for (const QString& l : designation(m.text("mat_resa_lib"))) {
            y += 300;
            text_at(p, 3200, y, designation_line(p, 3200, l), 12, false);
        }
        QString delivery = weekday_name(r.text("resa_liv_date")) + QLatin1Char(' ') + r.text("resa_liv_date");
        if (r.text("resa_liv_heure") != QLatin1String(kEmptyHour) && !r.text("resa_liv_heure").isEmpty())
            delivery += QStringLiteral(" avant ") + r.text("resa_liv_heure");
        text_at(p, 3200, 8700, delivery, 12, false);
        column_at(p, 3200, 9100, 7300, r.text("resa_liv_lieu_nom"), 11, false);
        text_at(p, 7300, 9100, QStringLiteral("Code Client : ") + r.text("resa_num_clt"), 11, false);
        for (int i = 0; i < 5; ++i)
            text_at(p, 3200, 9350 + 250 * i, r.text(QStringLiteral("resa_liv_lieu_ad%1").arg(i + 1)), 11, false);
        p.setFontSize(11);
        y = 11200 - 150;
        int pose = 0;
        // Looks for the line in all five slots; an intervention holding it twice still gives one
        // row. Interventions deleted through the store have empty slots and so drop out. The rowid
        // keeps those of one day in a steady order.
        for (db::Recordset i = resa.openRecordset(
                 QStringLiteral("select * from strintervention where int_resa_num = ? and ? in (int_resa_mat1, "
                                "int_resa_mat2, int_resa_mat3, int_resa_mat4, int_resa_mat5) "
                                "order by int_resa_date_tri, rowid"),
                 {n, lig});
             !i.eof(); i.moveNext()) {
            // Tested before a line is placed, so a continuation page opens only when another
            // intervention needs it. The first page takes four lines (11510, 11970, 12430, 12890),
            // 12890 being the first y beyond 12500; a continuation page starts at 5610 and takes
            // sixteen, the last at 12510. `pose` counts on across the pages.
            if (y > 12500) {
                text_at(p, 6700, 13350, QStringLiteral(" A suivre "), 11, false);
                p.newPage();
                ++pages;
                paint_pictures(p, pics, false, c);
                head3();
                text_at(p, 4500, 3950, m.text("mat_resa_ref"), 14, true);
                text_at(p, 4500, 4250, r.text("resa_liv_lieu_nom"), 14, true);
                y = 5300 - 150;
            }
            y += 460;
            ++pose;
            text_at(p, 1100, y, QStringLiteral("Pose N° ") + QString::number(pose), 11, false);
            text_at(p, 2300, y, weekday_name(i.text("int_resa_date"), true) + QLatin1Char(' ') + i.text("int_resa_date"),
                    11, true);
            column_at(p, 7300, y, page_right(p), i.text("int_resa_chirurgien_nom"), 11, false);
        }
        // Printed once the loop is done, so the pick-up block stands on the request's last page,
        // at the height where the earlier pages say " A suivre ".
        const QString back = r.text("resa_retour_date");
        text_at(p, 2700, 13350,
                back == QLatin1String(kEmptyDate) || back.isEmpty() ? QStringLiteral("date inconnue")
                                                                    : weekday_name(back) + QLatin1Char(' ') + back,
                11, false);
        text_at(p, 6700, 13350, r.text("resa_retour_lieu_ad1"), 11, false);
    }
    p.endDoc();
    return pages;
}

QString letterhead_path(LetterKind kind, const PageContext& c) {
    // The zone becomes part of a file name, so it must be one to three capital letters or digits:
    // "A1" leads to acc_A1.jpg or ver_A1.jpg, while "a1", "ABCD" or an empty zone gives an empty
    // path, which print_letter treats like a missing letterhead.
    static const QRegularExpression form(QStringLiteral("^[A-Z0-9]{1,3}$"));
    if (!form.match(c.zoneProfil).hasMatch()) return QString();
    return QDir(c.programFolder)
        .filePath((kind == LetterKind::LoanConfirmation ? QStringLiteral("acc_") : QStringLiteral("ver_")) +
                  c.zoneProfil + QStringLiteral(".jpg"));
}

bool print_letter(print::Printer& p, LetterKind kind, const db::Database& resa, const QString& no,
                  const QString& lig, const QString& matNum, const PageContext& c) {
    const QString file = letterhead_path(kind, c);
    if (file.isEmpty() || !QFileInfo::exists(file)) return false;
    const QString n = resa_number(no);
    db::Recordset r = resa.openRecordset(QStringLiteral("select * from strresa where resa_no = ?"), {n});
    // `lig` and `matNum` are compared as given, so they must come in the three-digit form the
    // tables store.
    db::Recordset i = resa.openRecordset(
        QStringLiteral("select * from strintervention where int_resa_num = ? and int_resa_lig = ?"), {n, lig});
    db::Recordset m = resa.openRecordset(
        QStringLiteral("select * from strmateriel where mat_resa_num = ? and mat_resa_lig = ? order by mat_resa_lig"),
        {n, matNum});
    const bool loan = kind == LetterKind::LoanConfirmation;
    // The first slot that holds the material, or 0. It selects the numbered loan fields: a
    // material found in int_resa_mat3 takes int_acc_pret3 and int_acc_dat3.
    int slot = 0;
    if (!i.eof())
        for (int s = 1; s <= 5 && slot == 0; ++s)
            if (!matNum.isEmpty() && i.text(QStringLiteral("int_resa_mat%1").arg(s)) == matNum) slot = s;
    // A row that was not found yields empty texts, so the letter still prints, with blanks in
    // those places.
    const auto rs = [&](const char* f) { return r.eof() ? QString() : r.text(f); };
    const auto is = [&](const QString& f) { return i.eof() ? QString() : i.text(f); };

    p.setFontBold(false);
    p.setFontName(QStringLiteral("Arial Narrow"));
    p.setFontSize(loan ? 15 : 22);
    p.paintPicture(file, 0, 500);
    QString materialLine;
    if (!m.eof() && slot > 0) {
        // Only the last six digits count, and going through a number drops their leading zeros:
        // "00000042" prints as R42.
        const qlonglong ref = is(QStringLiteral("int_resa_num")).right(6).toLongLong();
        materialLine = m.text("mat_frs_nom") + QStringLiteral("   R") + QString::number(ref) + QStringLiteral("  ") +
                       is(QStringLiteral("int_acc_pret%1").arg(slot));
    }
    double y;
    if (loan) {
        column_at(p, 6500, 2900, page_right(p), rs("resa_nom_clt"), 15, false);
        column_at(p, 6500, 3400, page_right(p), rs("resa_nom_emetteur"), 15, false);
        if (slot > 0) text_at(p, 6500, 5000, QStringLiteral("Zodero le ") + is(QStringLiteral("int_acc_dat%1").arg(slot)), 15, false);
        column_at(p, 4000, 6600, page_right(p), is(QStringLiteral("int_resa_chirurgien_nom")), 15, false);
        text_at(p, 4000, 7150, is(QStringLiteral("int_resa_date")), 15, false);
        text_at(p, 4000, 7700, rs("resa_liv_date"), 15, false);
        if (!materialLine.isEmpty()) column_at(p, 4000, 8250, page_right(p), materialLine, 15, false);
        text_at(p, 4000, 8800, rs("resa_retour_date"), 15, false);  // as stored: its mask when not known yet
        y = 8800 + 800;
    } else {
        text_at(p, 9500, 1900, rs("resa_liv_date"), 22, false);
        column_at(p, 6500, 2900, page_right(p), rs("resa_nom_clt"), 12, false);
        column_at(p, 6500, 3400, page_right(p), rs("resa_nom_emetteur"), 12, false);
        column_at(p, 4000, 5500, page_right(p), is(QStringLiteral("int_resa_chirurgien_nom")), 15, false);
        text_at(p, 4000, 6050, is(QStringLiteral("int_resa_date")), 15, false);
        if (!materialLine.isEmpty()) column_at(p, 4000, 6600, page_right(p), materialLine, 15, false);
        y = 6600 + 800;
    }
    if (!m.eof())
        for (const QString& l : designation(m.text("mat_resa_lib"))) {
            // y was left 800 below the last fixed row, so the designation begins at 9900 on the
            // loan letter and at 7700 on the reception check.
            y += 300;
            text_at(p, 1000, y, designation_line(p, 1000, l), 12, false);
        }
    p.endDoc();
    return true;
}

}  // namespace kv::reservation
