// The printed placement confirmation, page start, line table and header block.
#include "confirmations/docpose_print.h"
#include "data/coded_lists.h"

#include "platform/print/column_text.h"
#include "platform/print/printer.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <vector>

namespace kv::confirmations {

namespace {

// One article line of a confirmation. lotNull keeps a null lot, which gets no column entry at all,
// apart from a lot that is merely empty.
struct DocposeLine {
    QString ref, li1, lot, fou, rnv, cde;
    double qte = 0;
    bool lotNull = true;
};

// The address rows stay QVariant because null and empty differ here: headerBlock chooses between
// the two addresses by looking for nulls.
struct DocposeHeader {
    QString aa, no, dat, pat, dos, intervention, liv, hor, text1, text2, lvn, chr;
    QVariant lv[5], l[5];
};

// The rows of the line table, ruled this far apart.
constexpr double kRowStep = 300;

// Draws the documents of one range on a single printer. confirmation drives the work: pageStart
// draws the frame and sets y_, printLine moves y_ down the table, headerBlock fills the foot of
// the last page and closeColumns adds the column rules left pending. The printer, database and job
// are held by reference and must outlive the run.
class DocposeRun {
public:
    DocposeRun(print::Printer& out, const db::Database& mondrel, const PosePrintJob& job)
        : out_(out), mondrel_(mondrel), job_(job) {
        halderwyn_ = job.companyName == QLatin1String("HALDERWYN");
        right_ = job.consultationLayout ? 9000 : 11300;
        // Both values fall on a row rule, counted in steps of 300 from 5600. With 10100 the limit
        // is 9550: a line starting from there prints at 9850, between the rules at 9800 and 10100.
        // The table then holds 15 rows, or 9 when it ends at 8300. A new value should keep to that
        // grid.
        tableBottom_ = halderwyn_ ? 8300 : 10100;
        // The next line must stand inside the table: 50 twips under its row's top rule.
        lineLimit_ = tableBottom_ - 550;
    }

    void confirmation(const DocposeHeader& h, const std::vector<DocposeLine>& lines, const QStringList& texts,
                      bool firstOfRun) {
        // A copy repeats every group before the next copy begins, so the sheets come out collated.
        for (int copy = 0; copy < job_.copies; ++copy) {
            if (copy > 0 || !firstOfRun) out_.newPage();  // a run of breaks gives one sheet
            size_t i = 0;
            int group = 0;
            while (i < lines.size()) {
                // The lines must arrive sorted by supplier and renewal code, as print_pose_range
                // reads them. A pair that came back later in the list would open a second
                // document.
                const QString fou = lines[i].fou, rnv = lines[i].rnv;
                if (group++ > 0) out_.newPage();
                // Zero tells pageStart that the sheet is already fresh, so it neither breaks the
                // page nor prints a number, and numbering restarts for each group.
                page_ = 0;
                pageStart(h, lines[i], fou, rnv);
                // Once the loop ends, i points at the next group or past the end. Page starts
                // caused by notes or the header block therefore use the last line printed.
                size_t last = i;
                // lineRows is asked before printing so that a lot of several rows is not cut by
                // the frame. From y_ 9250 with a limit of 9550, two rows still fit (9550 and
                // 9850), while three give 9850 and move to a new page.
                for (; i < lines.size() && lines[i].fou == fou && lines[i].rnv == rnv; ++i) {
                    // A line starts on the next page when its last row would fall out of the table.
                    if (y_ + kRowStep * (lineRows(lines[i]) - 1) > lineLimit_) pageStart(h, lines[i], fou, rnv);
                    printLine(lines[i]);
                    last = i;
                }
                // The notes belong to the whole confirmation, so they are repeated in every
                // group's document.
                for (const QString& t : texts) {
                    if (y_ > lineLimit_) pageStart(h, lines[last], fou, rnv);
                    y_ += 300;
                    // A note spans its row: the column rules stop at the top of the first one.
                    notesTop_ = std::min(notesTop_, y_ - 50);
                    at(2500, y_, t);
                }
                // The column rules wait until here because their lower end is known only once the
                // notes are placed. If headerBlock starts another page, pageStart closes the
                // earlier table itself.
                headerBlock(h, lines[last], fou, rnv);
                closeColumns();
            }
        }
    }

private:
    void at(double x, double y, const QString& text) {
        out_.setCurrentX(x);
        out_.setCurrentY(y);
        out_.print(text);
    }

    // The column rules of the page's table, down to its foot or to the first note's row.
    void closeColumns() {
        // The flag makes a repeated call harmless, which lets pageStart call this even when no
        // table is pending.
        if (!columnsOpen_) return;
        columnsOpen_ = false;
        // These positions are also the right limits used in lineColumns; change both together or
        // texts will run across the rules.
        const std::vector<double> columns = job_.consultationLayout ? std::vector<double>{3600, 6000}
                                                                    : std::vector<double>{2800, 4300, 8900};
        for (const double x : columns) out_.line(x, 5200, x, notesTop_);
    }

    // Starts a page of the current group and leaves y_ ready for its first line. The number is
    // printed on a page only when it is left for a continuation, so the last page of a group, and
    // a group of one page, carry none.
    void pageStart(const DocposeHeader& h, const DocposeLine& line, const QString& fou, const QString& rnv) {
        closeColumns();
        out_.setFontSize(9);
        if (page_ > 0) {
            // Under the table's frame, clear of its columns: the last line's row may hold a
            // lot of several rows in the column under x 10000.
            at(10000, tableBottom_ + 50, QStringLiteral("Page : ") + QString::number(page_));
            out_.newPage();
        }
        ++page_;
        letterhead();
        out_.setFontName(QStringLiteral("Arial Narrow"));
        out_.setFontBold(true);
        out_.setFontSize(14);
        db::Recordset s = mondrel_.openRecordset(
            QStringLiteral("select fou_nom, fou_abr, fou_fax1 from strfournis where fou_cod = ? order by rowid limit 1"),
            {fou});
        QString abbreviation;
        // An unknown supplier gets no fax row, and the abbreviation stays empty, so the title
        // shows only the end of the order reference.
        if (s.eof()) {
            at(6500, 1900, fou == QLatin1String("KESTRA") ? QStringLiteral("DEPOT KESTRAN")
                                                          : QStringLiteral("Fournisseur inconnu  n° ") + fou);
            out_.setFontSize(12);
        } else {
            at(6500, 1900, s.text(QStringLiteral("fou_nom")));
            abbreviation = s.text(QStringLiteral("fou_abr"));
            out_.setFontBold(false);
            out_.setFontSize(11);
            at(6500, 2500, QStringLiteral("Fax : ") + pose_fax_text(s.text(QStringLiteral("fou_fax1"))));
        }
        at(6500, 3000, QStringLiteral("Le ") + h.dat);

        out_.setDrawWidth(5);
        out_.setFontBold(true);
        out_.box(2000, 3500, right_, 5200);
        out_.box(2000, 5200, right_, tableBottom_);
        // From here on the table waits for its column rules; they run to its foot unless a note
        // raises notesTop_.
        columnsOpen_ = true;
        notesTop_ = tableBottom_;
        for (double y = 5600; y <= tableBottom_; y += 300) out_.line(2000, y, right_, y);

        out_.setFontName(QStringLiteral("Harrigton"));
        out_.setFontSize(20);
        at(3500, 3700, QStringLiteral("Service Commercial"));
        out_.setFontName(QStringLiteral("Arial Narrow"));
        out_.setFontSize(17);
        // The number comes from the line that opens the page: the last nine characters of its
        // order reference, after the supplier's abbreviation.
        at(3000, 4200, QStringLiteral("CONFIRMATION DE POSE N° ") + abbreviation + line.cde.right(9));
        at(3500, 4700, pose_renewal_text(rnv, job_.companyName));
        out_.setFontSize(12);
        if (job_.consultationLayout) {
            at(2200, 5300, QStringLiteral("Quantité"));
            at(3800, 5300, QStringLiteral("Référence"));
            at(6400, 5300, QStringLiteral("N° de Lot "));
        } else {
            at(2200, 5300, QStringLiteral("Qté"));
            at(2900, 5300, QStringLiteral("Référence"));
            at(5000, 5300, QStringLiteral("Libellé"));
            at(9200, 5300, QStringLiteral("N° de Lot "));
        }
        out_.setFontBold(false);
        out_.setFontSize(10);
        // Set one step above the first row, since printLine adds 300 before writing: the first
        // line lands at 5650, 50 under the rule at 5600.
        y_ = 5350;
    }

    // The company's pictures, placed and sized by company.
    void letterhead() {
        const bool zk = job_.companyCode == QLatin1String("ZK");
        const bool tambrix = job_.companyName == QLatin1String("TAMBRIX");
        // In the consultation layout this company falls through to the default placement.
        const bool veldrin = !job_.consultationLayout && job_.companyName == QLatin1String("VELDRIN");
        const auto natural = [](const QString& path) {
            return path.isEmpty() ? QSizeF() : print::Printer::pictureSize(path);
        };
        const auto paint = [&](const QString& path, double x, double y, QSizeF size) {
            if (!path.isEmpty()) out_.paintPicture(path, x, y, size.width(), size.height());
        };
        const QString& head = job_.headerPicture;
        const QString& foot = job_.footerPicture;
        // With both pictures present, the veldrin header takes its size from the footer picture,
        // not from its own; without a footer it gets the default placement.
        if (!head.isEmpty()) {
            if (zk) paint(head, 0, 0, natural(head));
            else if (tambrix) paint(head, 50, 600, natural(head));
            else if (veldrin && !foot.isEmpty()) paint(head, 0, 0, natural(foot) / 1.1);
            else paint(head, 4000, 500, natural(head) / 3.4);
        }
        if (!foot.isEmpty()) {
            if (zk) paint(foot, 300, 15100, natural(foot) / 3);
            else if (tambrix) paint(foot, 0, 14800, natural(foot));
            else if (veldrin) paint(foot, 0, 14900, natural(foot) / 1.1);
            else paint(foot, 20, job_.consultationLayout ? 14300 : 14800, natural(foot) / 3.3);
        }
    }

    // The texts of a line held by the table's columns: each from its x to its column's mark,
    // in its size. The lot stands whole inside its column at its field's full length: smaller
    // where the column does not hold it in its size, on the table's next rows where no size does.
    struct LineColumn {
        double x, right, size;
        QString text;
    };
    // Used both for measuring and for printing, so the rows counted before a page break match the
    // texts then printed.
    std::vector<LineColumn> lineColumns(const DocposeLine& l) const {
        std::vector<LineColumn> columns;
        if (job_.consultationLayout) {
            columns.push_back({3800, 6000, 10, l.ref});
            if (!l.lotNull) columns.push_back({6200, right_, 10, l.lot});
        } else {
            columns.push_back({2900, 4300, 10, l.ref});
            columns.push_back({4400, 8900, 10, l.li1});
            if (!l.lotNull) columns.push_back({9000, right_, 12, l.lot});
        }
        return columns;
    }

    // The rows of the table a line takes: those of its column that needs the most.
    int lineRows(const DocposeLine& l) {
        // Measuring changes the printer's font size, so the size found on entry is put back at the
        // end.
        const double size = out_.fontSize();
        size_t rows = 1;
        for (const LineColumn& c : lineColumns(l)) {
            out_.setFontSize(c.size);
            rows = std::max(rows, print::column_rows(out_, c.right - print::kColumnGap - c.x, {{c.text, {}}}, 5, kRowStep).size());
        }
        out_.setFontSize(size);
        return static_cast<int>(rows);
    }

    // y_ is advanced before writing and ends on the last row used. From 5350, a lot of three rows
    // prints at 5650, 5950 and 6250, and the next line starts at 6550.
    void printLine(const DocposeLine& l) {
        y_ += kRowStep;
        const QString qte = QString::number(l.qte);
        out_.setFontSize(job_.consultationLayout ? 10 : 12);
        at(job_.consultationLayout ? 2500 : 2200, y_, qte);
        int rows = 1;
        for (const LineColumn& c : lineColumns(l)) {
            out_.setFontSize(c.size);
            rows = std::max(rows, print::print_column(out_, c.x, y_, c.right, c.text, kRowStep));
        }
        // The notes that may follow are printed in this size.
        out_.setFontSize(10);
        // The next line starts on the table's row under the last one this line took.
        y_ += kRowStep * (rows - 1);
    }

    void headerBlock(const DocposeHeader& h, const DocposeLine& last, const QString& fou, const QString& rnv) {
        // Lines and notes that fit the table leave y_ at 9850 at most, so this catches a line too
        // long even for an empty table: from the top of a page, one of 18 rows ends at 10750.
        if (y_ > 10600) pageStart(h, last, fou, rnv);
        // Only code O counts as a renewal in this block. Code X, although its title speaks of a
        // renewal, gets no delivery date and prints the two free texts.
        const bool renew = rnv == QLatin1String("O");
        out_.setFontSize(11);
        y_ = halderwyn_ ? 8700 : 10400;
        // Writes on the current row without moving y_, and leaves bold switched off for whatever
        // is printed next.
        const auto labelValue = [&](const QString& label, const QString& value) {
            out_.setFontBold(true);
            at(2100, y_, label);
            out_.setFontBold(false);
            at(4500, y_, value);
        };
        labelValue(QStringLiteral("Patient(e) : "), h.pat);
        y_ += 300;
        labelValue(QStringLiteral("Dossier : "), h.dos);
        y_ += 300;
        labelValue(QStringLiteral("Date d'intervention : "), pose_day_and_date(h.intervention));
        if (renew) {
            y_ += 300;
            labelValue(QStringLiteral("Date de Livraison : "), pose_day_and_date(h.liv));
        }
        out_.setFontName(QStringLiteral("Arial Narrow"));
        out_.setFontBold(true);
        out_.setFontSize(17);
        // A fixed position, so the optional delivery date above does not shift the rest of the
        // block.
        y_ = halderwyn_ ? 10000 : 11700;
        // The large rows are taller than the 200 and 300 twips between the rows: the row after
        // a printed one starts where its letters end, never over them.
        double free = y_;  // the first row free of a large row's letters
        // The font must be set before the call, as textHeight measures with it. If a text starts
        // at 11900 and is 500 high, free becomes 12400, and a row planned at 12200 moves down to
        // 12400. An empty text takes no height.
        const auto large = [&](const QString& text) {
            y_ = std::max(y_, free);
            if (text.isEmpty()) return;
            at(2100, y_, text);
            free = y_ + out_.textHeight(text);
        };
        if (renew) {
            y_ += 200;
            large(h.hor);
        } else {
            large(h.text1);
            y_ += 200;
            large(h.text2);
        }
        out_.setFontSize(11);
        y_ = std::max(y_ + 300, free);
        labelValue(renew ? QStringLiteral("Lieu de livraison : ")
                         : (halderwyn_ ? QStringLiteral("Adresse Livraison : ") : QStringLiteral("Lieu d'intervention : ")),
                   h.lvn);
        // One non-null delivery field, even an empty one, selects the whole delivery address; rows
        // of the two addresses are never mixed.
        bool delivery = false;
        for (const QVariant& v : h.lv) delivery = delivery || !v.isNull();
        const QVariant* address = delivery ? h.lv : h.l;
        y_ += 300;
        // Null or empty rows leave no gap: with rows 1, 2 and 5 filled, the fifth prints 600 under
        // the first.
        for (int i = 0; i < 4; ++i)
            if (!address[i].isNull() && !address[i].toString().isEmpty()) {
                at(4500, y_, address[i].toString());
                y_ += 300;
            }
        // The fifth row is tested for null only, so an empty one still takes up its 300.
        if (!address[4].isNull()) {
            at(4500, y_, address[4].toString());
            y_ += 300;
        }

        // The surgeon's row and the request under it follow a place block that a large row
        // pushed down.
        y_ = std::max(halderwyn_ ? 12300.0 : 13700.0, y_);
        // When the code has no label in the list, the code itself is printed so that the row still
        // identifies the surgeon.
        const auto surgeon = data::list_label(mondrel_, QStringLiteral("H"), h.chr);
        labelValue(QStringLiteral("Chirurgien : "), surgeon ? QStringLiteral("Docteur ") + *surgeon : QStringLiteral("N° ") + h.chr);
        out_.setFontSize(10);
        out_.setFontBold(true);
        at(8000, y_, job_.droitZone == QLatin1String("O") ? QStringLiteral("Suivi par ") + job_.zoneContact
                                                            : QStringLiteral("Le Service Commercial"));
        out_.setFontBold(false);
        out_.setFontSize(12);
        // The request keeps its place until the surgeon's row comes too close. In the usual layout
        // 13700 + 600 is exactly 14300, so any push moves it; with halderwyn_, 12300 + 600 leaves
        // 700 to spare before 13600.
        y_ = std::max(halderwyn_ ? 13600.0 : 14300.0, y_ + 600);
        const bool kestran = job_.companyName == QLatin1String("KESTRAN");
        at(2000, y_, kestran ? QStringLiteral("MERCI DE REPORTER LE NOM DU PATIENT/LE N° DE DOSSIER DU CLIENT")
                             : QStringLiteral("MERCI DE REPORTER SYSTEMATIQUEMENT LE N° DE DOSSIER DU CLIENT"));
        y_ += 300;
        if (kestran)
            at(2200, y_, QStringLiteral("SUR VOTRE BON DE LIVRAISON.            A NOUS FAXER IMPERATIVEMENT."));
        else
            at(3000, y_, QStringLiteral("(OU LE NOM DU PATIENT) SUR VOTRE BON DE LIVRAISON"));
    }

    print::Printer& out_;
    const db::Database& mondrel_;
    const PosePrintJob& job_;
    bool halderwyn_ = false;
    double right_ = 11300, tableBottom_ = 10100, lineLimit_ = 9550;
    // The row last written in the table, or the current row while headerBlock is working.
    double y_ = 0;
    // Pages begun for the current group, not for the whole run.
    int page_ = 0;
    bool columnsOpen_ = false;
    double notesTop_ = 10100;
};

}  // namespace

PoseLetterhead pose_letterhead(const QString& programFolder, const QString& companyCode) {
    PoseLetterhead l;
    static const QRegularExpression code(QStringLiteral("^[A-Za-z0-9]{1,3}$"));
    if (!code.match(companyCode).hasMatch()) return l;
    const QDir dir(programFolder);
    for (const char* ext : {".BMP", ".JPG"}) {
        const QString head = dir.filePath(QStringLiteral("ent_") + companyCode + QLatin1String(ext));
        const QString foot = dir.filePath(QStringLiteral("pied_") + companyCode + QLatin1String(ext));
        if (QFileInfo::exists(head)) l.header = head;
        if (QFileInfo::exists(foot)) l.footer = foot;
    }
    return l;
}

QString pose_day_and_date(const QString& stored) {
    const QDate d = QDate::fromString(stored, QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid()) return stored;
    static const char* names[] = {"Lundi", "Mardi", "Mercredi", "Jeudi", "Vendredi", "Samedi", "Dimanche"};
    // Qt counts the days from Monday as 1, hence the minus one: 13/03/2018 gives 2, so names[1],
    // "Mardi".
    return QString::fromLatin1(names[d.dayOfWeek() - 1]) + QLatin1Char(' ') + stored;
}

QString pose_renewal_text(const QString& renewal, const QString& companyName) {
    if (renewal == QLatin1String("O")) return QStringLiteral("AVEC RENOUVELLEMENT");
    if (renewal == QLatin1String("X"))
        return companyName == QLatin1String("TERAVEL") || companyName == QLatin1String("HALDERWYN")
                   ? QStringLiteral("AVEC RENOUVELLEMENT")
                   : QStringLiteral("AVEC RENOUVELLEMENT/sans cde Frs");
    // Every other code, including an empty one, ends here.
    return QStringLiteral("SANS RENOUVELLEMENT");
}

QString pose_fax_text(const QString& number) {
    // The pairs are cut from the digits alone: a number stored with blanks or dots
    // ("04 72 11 20 31") prints as one typed without them.
    QString fax;
    for (const QChar c : number)
        if (c.isDigit()) fax += c;
    // mid returns an empty text past the end, so a short number keeps its four dots: "0472" gives
    // "04.72...". Digits after the tenth are left out.
    return fax.mid(0, 2) + QLatin1Char('.') + fax.mid(2, 2) + QLatin1Char('.') + fax.mid(4, 2) + QLatin1Char('.') +
           fax.mid(6, 2) + QLatin1Char('.') + fax.mid(8, 2);
}

// Reads all headers of the range first, then fetches and prints the lines of each in turn. One
// DocposeRun serves the whole range.
int print_pose_range(print::Printer& out, const db::Database& confirmations, const db::Database& mondrel,
                     const PosePrintJob& job, QString* numDoc) {
    out.setOrientation(1);
    DocposeRun run(out, mondrel, job);
    int printed = 0;
    std::vector<DocposeHeader> headers;
    for (db::Recordset rs = confirmations.openRecordset(
             QStringLiteral("select * from strcdee where fac_aa = ? and fac_no >= ? and fac_no <= ? "
                            "order by fac_no, rowid"),
             {job.year, job.first, job.last});
         !rs.eof(); rs.moveNext()) {
        DocposeHeader h;
        h.aa = rs.text(QStringLiteral("fac_aa"));
        h.no = rs.text(QStringLiteral("fac_no"));
        // Rows of the same number are adjacent thanks to the sort, so a comparison with the last
        // header kept is enough to print each number once; the lowest rowid wins.
        if (!headers.empty() && headers.back().aa == h.aa && headers.back().no == h.no) continue;
        h.dat = rs.text(QStringLiteral("fac_dat"));
        h.pat = rs.text(QStringLiteral("fac_pat"));
        h.dos = rs.text(QStringLiteral("fac_dos"));
        h.intervention = rs.text(QStringLiteral("fac_int"));
        h.liv = rs.text(QStringLiteral("fac_liv"));
        h.hor = rs.text(QStringLiteral("fac_hor"));
        h.text1 = rs.text(QStringLiteral("fac_text1"));
        h.text2 = rs.text(QStringLiteral("fac_text2"));
        h.lvn = rs.text(QStringLiteral("fac_lvn"));
        h.chr = rs.text(QStringLiteral("fac_chr"));
        for (int i = 0; i < 5; ++i) {
            // Read with value, not text, to keep the nulls that headerBlock tests.
            h.lv[i] = rs.value(QStringLiteral("fac_lv%1").arg(i + 1));
            h.l[i] = rs.value(QStringLiteral("fac_l%1").arg(i + 1));
        }
        headers.push_back(h);
    }
    for (const DocposeHeader& h : headers) {
        std::vector<DocposeLine> lines;
        QStringList texts;
        // Supplier and renewal come first in the sort because confirmation cuts its groups
        // wherever either changes.
        for (db::Recordset l = confirmations.openRecordset(
                 QStringLiteral("select * from strcdel where fac_aa = ? and fac_no = ? and fac_lg <> '000' "
                                "order by fac_fou, fac_rnv, fac_ref, fac_lg, rowid"),
                 {h.aa, h.no});
             !l.eof(); l.moveNext()) {
            // Text lines are left to the query below, which reads them by line number so that the
            // notes keep their own order.
            if (l.text(QStringLiteral("fac_ref")) == QLatin1String("TX")) continue;
            DocposeLine line;
            line.ref = l.text(QStringLiteral("fac_ref"));
            line.li1 = l.text(QStringLiteral("fac_li1"));
            line.lotNull = l.value(QStringLiteral("fac_lot")).isNull();
            line.lot = l.text(QStringLiteral("fac_lot"));
            line.fou = l.text(QStringLiteral("fac_fou"));
            line.rnv = l.text(QStringLiteral("fac_rnv"));
            line.cde = l.text(QStringLiteral("fac_cde"));
            line.qte = l.number(QStringLiteral("fac_qte"));
            lines.push_back(line);
        }
        for (db::Recordset t = confirmations.openRecordset(
                 QStringLiteral("select fac_li1 from strcdel where fac_aa = ? and fac_no = ? and fac_lg <> '000' and "
                                "fac_ref = 'TX' order by fac_lg, rowid"),
                 {h.aa, h.no});
             !t.eof(); t.moveNext())
            texts << t.text(QStringLiteral("fac_li1"));
        if (lines.empty()) continue;  // only text lines: nothing to send to a supplier
        if (numDoc) *numDoc = h.no;
        // The count of printed confirmations decides the page break, so a confirmation skipped at
        // the start of the range does not cause a blank first sheet.
        run.confirmation(h, lines, texts, printed == 0);
        ++printed;
    }
    return printed;
}

}  // namespace kv::confirmations
