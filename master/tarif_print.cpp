// The printed price grid: the rows the client's grid shows, in its order, under a head that
// names the client; the window closes once the print is sent.
#include "master/QV_tarif.h"

#include "master/artlist_print.h"
#include "platform/print/column_text.h"
#include "platform/print/printer.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/messages.h"
#include "platform/ui/numbers.h"
#include "shell/QV_imprime.h"
#include "shell/QV_variable.h"

#include <QDate>
#include <QLineEdit>
#include <algorithm>

namespace kv::master {

namespace {

constexpr double kGridRowsEnd = 14300;  // a row printed below this opens the next page

void grid_page_head(print::Printer& p, int page, const QString& client) {
    p.setFontName(QStringLiteral("Arial Narrow"));
    p.setFontSize(12);
    p.setFontBold(true);
    p.setCurrentX(2000);
    p.setCurrentY(300);
    p.print(QStringLiteral("Grille tarifaire : ") + client);
    p.setFontSize(10);
    p.setFontBold(false);
    p.setCurrentX(8500);
    p.setCurrentY(300);
    p.print(QStringLiteral(" Editée le : ") + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")) +
            QStringLiteral(" - Page : ") + QString::number(page));
    const std::pair<double, const char*> heads[] = {
        {500, "Famille"}, {4500, "Références"}, {6500, "Désignation"}, {10000, "Taux"}, {10800, "Tarif"}};
    for (auto [x, text] : heads) {
        p.setCurrentX(x);
        p.setCurrentY(700);
        p.print(QString::fromUtf8(text));
    }
    p.box(200, 600, 11300, 15000);
    p.line(200, 1000, 11150, 1000);
    for (double x : {3800.0, 6200.0, 9800.0, 10500.0}) p.line(x, 600, x, 15000);
    p.setFontSize(8);
}

void grid_at(print::Printer& p, double x, double y, const QString& text) {
    p.setCurrentX(x);
    p.setCurrentY(y);
    p.printInline(text);
}

}  // namespace

void QV_tarif::cmdimp_Click() {
    try {
        if (DBGrid3->rowCountShown() == 0) {
            // Printing an empty grid would only send a blank job.
            ui::inform(QStringLiteral("La grille de ce client ne contient aucune ligne : rien à imprimer."));
            return;
        }
        choix_imprimante(this, 0);
        if (current_error().number == print::err::Cancel) return;
        print_grid();
        close();
    } catch (const std::exception&) {
        // A print that fails stops where it is; the window stays open on the client.
        ui::default_pointer();
    }
}

void QV_tarif::print_grid() {
    print::Printer& p = print::current_printer();
    ui::busy_pointer();
    const QString client = txtclt->text() + QStringLiteral(" - ") + x_nom;
    int page = 1;
    grid_page_head(p, page, client);
    double y = 1000;
    const int rows = DBGrid3->rowCountShown();
    for (int r = 0; r < rows; ++r) {
        auto v = [&](const char* field) { return DBGrid3->valueAt(r, QString::fromLatin1(field)); };
        y += 300;
        // The family, the references and the article's name inside their columns: two rows
        // stand within the line; further rows push the next line down.
        constexpr double kRowStep = 150;
        int taken = print::print_column(p, 500, y, 3800,
                                        v("grille_fam_cod").toString() + QStringLiteral(" - ") + v("grille_fam_nom").toString(),
                                        kRowStep);
        if (!v("grille_ref_cod").isNull())
            taken = std::max(taken, print::print_column(p, 4000, y, 5200, v("grille_ref_cod").toString(), kRowStep));
        if (!v("grille_ref_fin").isNull())
            taken = std::max(taken, print::print_column(p, 5200, y, 6200, v("grille_ref_fin").toString(), kRowStep));
        taken = std::max(taken, print::print_column(p, 6400, y, 9800, v("grille_ref_nom").toString(), kRowStep));
        if (!v("grille_taux").isNull()) {
            const QString rate = QString::number(ui::round_half_away(v("grille_taux").toDouble(), 0), 'f', 0);
            grid_at(p, 10300 - p.textWidth(rate), y, rate + QStringLiteral(" %"));
        }
        if (!v("grille_montant").isNull()) {
            // The amount and its sign end together at the column's right, inside the frame.
            const QString amount = format_list_price(v("grille_montant").toDouble()) + QStringLiteral(" €");
            grid_at(p, 11200 - p.textWidth(amount), y, amount);
        }
        y += kRowStep * std::max(0, taken - 2);
        if (r + 1 < rows && y > kGridRowsEnd) {
            p.newPage();
            grid_page_head(p, ++page, client);
            y = 1000;
        }
    }
    ui::default_pointer();
    p.endDoc();
}

}  // namespace kv::master
