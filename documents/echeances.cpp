/*
 * Gathers invoice headers from several databases into one work table, selects them by due date and
 * lays them out by client, on screen or on paper, with totals. rebuild_work_copy must run before
 * select_due, which reads only the work table. Both layouts take the selected list and close a
 * total when the client code changes, so a client's invoices must stand together in it. The screen
 * advances one page a call, its cursor carrying position, client and running total; the printer
 * goes through the list in one run and returns the grand total.
 */
#include "documents/echeances.h"

#include "data/desk_work.h"
#include "data/schema.h"
#include "platform/print/column_text.h"
#include "platform/print/printer.h"
#include "platform/ui/dates.h"

#include <QDir>
#include <algorithm>
#include <QFileInfo>

namespace kv::documents::echeances {

using statements::Invoice;
using statements::ScreenCursor;
using statements::ScreenPage;

db::Database open_work_copy(const QString& userFolder) {
    return data::open_desk_work_database(userFolder, QStringLiteral("tridu.mdb"), true);
}

int rebuild_work_copy(const db::Database& tridu, const QStringList& sourcePaths, const QString& client) {
    // Every source is attached before the transaction (SQLite's rule), then the table is
    // emptied and filled by one statement a source: nothing half-copied is left on an error.
    std::vector<std::unique_ptr<db::Attached>> attached;
    // Each source gets its own schema name, ech_src0, ech_src1 and so on. The list is declared
    // outside the transaction so that the attachments outlive it.
    for (int i = 0; i < sourcePaths.size(); ++i)
        attached.push_back(std::make_unique<db::Attached>(tridu, sourcePaths[i], QStringLiteral("ech_src%1").arg(i)));
    // The key "yyyymmdd" of a due date "dd/mm/yyyy"; an empty due date (or the empty mask)
    // gives an empty key.
    const QString key = QStringLiteral(
        "(CASE WHEN coalesce(fac_ech, '') IN ('', '__/__/____') THEN '' "
        "ELSE substr(fac_ech, 7, 4) || substr(fac_ech, 4, 2) || substr(fac_ech, 1, 2) END)");
    return db::in_transaction(tridu, [&] {
        // `main` is the work copy itself; the attached sources hold a strface too.
        tridu.execute(QStringLiteral("delete from main.strface"));
        int copied = 0;
        for (const auto& a : attached) {
            // The due date's key goes into tri_datf in place of the source's own value, so that
            // select_due, which works on tri_datf, goes by due dates: 15/03/2026 is stored as
            // 20260315.
            QString sql = QStringLiteral("insert into main.strface (fac_no, fac_clt, fac_nom, fac_datf, fac_acpt, fac_ttc, "
                                         "fac_ech, tri_datf) select fac_no, fac_clt, fac_nom, fac_datf, fac_acpt, fac_ttc, "
                                         "fac_ech, %1 from %2.strface where fac_lg = 'ENT'")
                              .arg(key, a->name());
            QVariantList params;
            if (client != statements::kAllClients) {
                sql += QStringLiteral(" and fac_clt = ?");
                params << client;
            }
            sql += QStringLiteral(" order by fac_clt, fac_no, rowid");
            copied += tridu.execute(sql, params);
        }
        return copied;
    });
}

std::vector<Invoice> select_due(const db::Database& tridu, const QString& deb, const QString& fin, const QString& client) {
    return statements::select_invoices(tridu, deb, fin, client, QStringLiteral("tri_datf"),
                                       QStringLiteral("tri_datf, fac_no"), QStringLiteral("strface"), false);
}

// One call lays out one page for one client and moves `c.pos` past the invoices shown; a page
// without items means the selection is used up.
ScreenPage due_screen_page(const std::vector<Invoice>& sel, ScreenCursor& c) {
    ScreenPage page;
    if (c.pos >= sel.size()) return page;
    // Client and total are reset only at a new statement, so that the total runs on over a
    // client's following pages.
    if (c.newStatement) {
        c.x_cli = sel[c.pos].clt;
        c.totgene = 0;
    }
    page.items.push_back({5300, 200, QStringLiteral("Client : ") + c.x_cli, false});
    double y = 1000;
    // `y` moves before the line is placed: a full page has 17 lines, from 1300 to 6100, and the
    // client's total then stands at 6700.
    while (y < 6000 && c.pos < sel.size() && sel[c.pos].clt == c.x_cli) {
        const Invoice& inv = sel[c.pos];
        y += 300;
        page.items.push_back({100, y, statements::line_text(inv), false});
        if (statements::not_edited(inv)) {
            page.items.push_back({6500, y, statements::kNotEdited, false});
        } else {
            const double due = statements::amount_due(inv);
            page.items.push_back({7000, y, statements::format_amount(due), true});
            c.totgene += due;
        }
        page.items.push_back({8000, y, inv.ech, false});
        ++c.pos;
    }
    c.newStatement = false;
    if (c.pos < sel.size() && sel[c.pos].clt == c.x_cli) return page;  // the client goes on
    c.newStatement = true;
    page.items.push_back({100, y + 600, QStringLiteral("TOTAL DU CLIENT "), false});
    page.items.push_back({7000, y + 600, statements::format_amount(c.totgene), true});
    return page;
}

namespace {

class DuePrinter {
public:
    DuePrinter(print::Printer& p, const QString& deb, const QString& fin) : p_(p), deb_(deb), fin_(fin) {}

    double run(const std::vector<Invoice>& sel) {
        double totech = 0;
        if (sel.empty()) return 0;
        header();
        size_t i = 0;
        while (i < sel.size()) {
            const QString x_cli = sel[i].clt;
            double totgene = 0;
            QString lastName;
            while (i < sel.size() && sel[i].clt == x_cli) {
                const Invoice& inv = sel[i];
                y_ += 300;
                // The client's name inside its column, before the invoice's text.
                const int rows = print::print_column(p_, 500, y_, 4000, inv.nom);
                text(4000, y_, statements::line_text(inv));
                if (statements::not_edited(inv)) {
                    text(8000, y_, statements::kNotEdited);
                } else {
                    const double due = statements::amount_due(inv);
                    right(9000, y_, statements::format_amount(due));
                    totgene += due;
                }
                if (!inv.ech.isEmpty()) text(10000, y_, inv.ech);
                // A name wrapped over three rows pushes the next invoice down by 400; a single row
                // adds nothing.
                y_ += 200 * std::max(0, rows - 1);
                lastName = inv.nom;
                ++i;
                // A new page is begun only when an invoice follows, of this client or the next, so
                // the closing totals do not open a page of their own.
                if (i < sel.size() && y_ > 14300) header();
            }
            p_.setFontBold(true);
            y_ += 500;
            right(9000, y_, statements::format_amount(totgene));
            // The client's total stands clear of its amount.
            const int rows = print::print_column(p_, 500, y_, 9000 - p_.textWidth(statements::format_amount(totgene)) - 100,
                                                 QStringLiteral("TOTAL DU CLIENT : ") + lastName);
            y_ += 200 * std::max(0, rows - 1);
            totech += totgene;
            p_.setFontBold(false);
            y_ += 300;
        }
        p_.setFontBold(true);
        y_ += 500;
        text(500, y_, QStringLiteral("TOTAL DE L'ENSEMBLE : "));
        right(9000, y_, statements::format_amount(totech));
        p_.setFontBold(false);
        return totech;
    }

private:
    void text(double x, double y, const QString& s) {
        p_.setCurrentX(x);
        p_.setCurrentY(y);
        p_.printInline(s);
    }
    // The width is measured in the current font, so bold must be set before the call, as it is for
    // the totals.
    void right(double edge, double y, const QString& s) { text(edge - p_.textWidth(s), y, s); }

    // entete_echeances
    void header() {
        ++numPage_;
        // The first page needs no newPage. Whichever page it is, `y_` is left at 1100 and the type
        // at size 10, not bold, ready for the invoices.
        if (started_) p_.newPage();
        started_ = true;
        p_.setFontName(QStringLiteral("Arial Narrow"));
        p_.setFontSize(12);
        p_.setFontBold(true);
        y_ = 500;
        text(2000, y_, QStringLiteral("RELEVE DE FACTURES - ECHEANCES  ") + QStringLiteral(" Du ") + deb_ +
                           QStringLiteral(" au ") + fin_);
        p_.setFontBold(false);
        p_.setFontSize(10);
        text(9000, y_, QStringLiteral("   Page : ") + QString::number(numPage_));
        y_ += 300;
        // The rule under the title across the paper, its last stroke inside the page.
        const double stroke = p_.textWidth(QStringLiteral("_"));
        // Cut to whole strokes: a width of 11000 and a stroke of 110 give 100. A stroke measured
        // as zero cannot be divided by, hence the fixed 200.
        text(0, y_, QString(stroke > 0 ? std::min(200, static_cast<int>(p_.scaleWidth() / stroke)) : 200, u'_'));
        y_ += 300;
    }

    print::Printer& p_;
    QString deb_, fin_;
    bool started_ = false;
    int numPage_ = 0;
    double y_ = 0;
};

}  // namespace

double print_due_listing(print::Printer& p, const std::vector<Invoice>& sel, const QString& debText,
                         const QString& finText) {
    return DuePrinter(p, debText, finText).run(sel);
}

}  // namespace kv::documents::echeances
