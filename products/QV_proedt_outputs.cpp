// The product selection window: the validation, the depot correction, the printed listing
// and the extraction file.
#include "data/zone_files.h"
#include "data/coded_lists.h"
#include "data/desk_work.h"
#include "platform/print/printer.h"
#include "platform/spreadsheet/spreadsheet.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/messages.h"
#include "products/QV_proedt.h"
#include "products/proedt_extract.h"
#include "products/proedt_print.h"
#include "products/report_steps.h"
#include "shell/QV_imprime.h"
#include "shell/QV_variable.h"

#include <QButtonGroup>
#include <QDate>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <optional>

namespace kv::products {

namespace {

// Puts the profile's zone in *zone in every case, and returns true only when that zone binds the
// profile. An empty zone or "X" means not bound: "012" gives true, "X" gives false with "X" still
// written to *zone.
bool zone_restricted(QString* zone) {
    const QString z = kv::gv().zone_profil;
    *zone = z;
    return !z.isEmpty() && z != QStringLiteral("X");
}

}  // namespace

// Settles which product database to read, counts the matching units there and in the archive, then
// copies them to the work copy and shows their counts. Each refusal returns before the criteria
// frame is hidden, so the operator stays on the criteria.
void QV_proedt::Cmdvalide_Click() {
    const auto& g = kv::gv();
    ProductCriteria c = criteria();
    QString ownZone;
    const bool restricted = zone_restricted(&ownZone);

    // The product database: the master, or the database of the zone (the depot's client's
    // zone when a depot is given).
    QString productsPath = QDir(g.chemin_data).filePath(QStringLiteral("mondrel.mdb"));
    // Depot "001" is read from the master whatever the zone right. With a right other than "N", an
    // empty depot still makes a zone case, and the zone then comes from the box.
    const bool zoneCase = g.droit_zone != QStringLiteral("N") && c.depot != QStringLiteral("001");
    QString zone;
    if (zoneCase) {
        zone = txtnumzone->text();
        if (!c.depot.isEmpty()) {
            kv::db::Recordset Rs15 = Db1.openRecordset(
                QStringLiteral("select clt_zone from strclient where clt_dep = ? order by rowid"), {c.depot});
            if (Rs15.eof()) {
                kv::ui::inform(QStringLiteral("Ce dépôt ne correspond pas à un dépôt client - recherche annulée"));
                return;
            }
            Rs15.moveLast();
            // Two client rows for one depot refuse the search even when both carry the same zone.
            // The moveFirst below puts the set back on the row from which clt_zone is read.
            if (Rs15.recordCount() > 1) {
                kv::ui::inform(QStringLiteral("plusieurs clients ont ce n° de dépôt - recherche est annulée"));
                return;
            }
            Rs15.moveFirst();
            zone = Rs15.text(QStringLiteral("clt_zone"));
        }
        // A profile bound to one zone reads no other zone's units, also through a depot.
        if (restricted && zone != ownZone) {
            kv::ui::inform(QStringLiteral("Votre profil est limité à la zone %1 : la zone %2 ne vous est pas "
                                          "accessible - recherche annulée")
                               .arg(ownZone, zone));
            return;
        }
        const QString path = kv::data::zone_database_path(Db1, g.chemin_data, zone);
        if (path.isEmpty()) {
            kv::ui::inform(QStringLiteral("La zone commerciale \"%1\" n'est pas une zone de la liste des zones - "
                                          "recherche annulée")
                               .arg(zone));
            return;
        }
        // The zone box is overwritten only here, once the zone has passed the profile test and
        // been found in the zone list. A refused depot leaves the box as typed.
        if (!c.depot.isEmpty()) {
            txtnumzone->setText(zone);
            kv::ui::inform(QStringLiteral("la recherche du dépôt ") + c.depot +
                           QStringLiteral(" se fera uniquement sur le stock de la zone ") + zone);
        }
        productsPath = path;
    }

    // The answer is inverted: "yes, include those already reminded" leaves neverReminded false. It
    // has to be asked before build_product_selection, which turns the criteria into the selection.
    if (g.cod_ste == QStringLiteral("JX") && expiry_limits(c.expiry))
        c.neverReminded =
            !kv::ui::ask_yes_no(QStringLiteral("Voulez-vous que l'on sélectionne ceux qui ont été déjà relancés ? "));

    const ProductSelection s = build_product_selection(c);
    // The archive holds every zone's units: a profile bound to a zone reads its zone's there.
    const std::optional<ProductSelection> archived =
        zoneCase && restricted ? std::optional(within_zone_depots(s, Db1, zone)) : std::nullopt;
    const kv::db::Database products = kv::db::Database::open(productsPath);
    const kv::db::Database archive = kv::db::Database::open(archivePath_);
    // Both databases are counted with the same selection, except that the archive takes the
    // narrowed one when there is one. With 12 units in the products and 3 in the archive, n is 15.
    const int n = count_selected(products, s) + count_selected(archive, archived ? *archived : s);
    xsel = s.summary;
    if (n == 0) {
        // The criteria stay for the operator to change them.
        kv::ui::inform(QStringLiteral("Aucun produit correspondant à ce critère"));
        return;
    }
    Frame0->hide();
    Frame20->show();
    Label17->setText(QStringLiteral("Nbre sélection : ") + QString::number(n));

    // These three members describe the last validation that found units. The correction, the
    // listing and the extraction use them later, so they don't follow criteria edited since then.
    selection_ = s;
    productsPath_ = productsPath;
    perDepot_ = !c.byReference;
    // rs11 reads the cumul table, which count_units_into_cumul fills again below. The old reader
    // and the grid rows bound to it go first.
    if (rs11.isOpen()) rs11.close();
    DBGrid2->clear();

    kv::ui::busy_pointer();
    // The last argument points into the local optional, or is null when the archive is not
    // narrowed.
    const int copied = copy_selected_units(Db2, productsPath, archivePath_,
                                           QDir(g.chemin_data).filePath(QStringLiteral("mondrel.mdb")), s, g.cod_ste,
                                           archived ? &*archived : nullptr);
    // The window reads its own desk's copy back; the user's TRI.MDB, which the message names,
    // holds the selection too, for use outside the program once it is closed.
    data::publish_desk_table(g.chemin_user, QStringLiteral("tri.mdb"), QStringLiteral("tripro"));
    kv::ui::default_pointer();
    kv::ui::inform(QStringLiteral("le fichier TRIPRO a été créé dans la base TRI.MDB sous ") + kv::shown_path(g.chemin_user));

    if (g.cod_ste == QStringLiteral("ZJ")) {
        // The rows are replaced at each validation, and emptied when the correction is not
        // offered, so the button can't act on units of an earlier search. They come from the
        // product database alone, never from the archive.
        const bool offered = copied > 0 && depot_correction_applies(c);
        correctionRows_ = offered ? selected_units(products, s) : std::vector<SelectedUnit>{};
        cmdzj->setVisible(offered);
    }

    // Grouping and reading order both come from perDepot_, so the counts have to be filled before
    // rs11 is opened on them.
    count_units_into_cumul(Db2, perDepot_);
    if (copied == 0) kv::ui::inform(QStringLiteral("aucun produit pour cette sélection"));
    rs11 = Db2.openRecordset(QStringLiteral("select * from cumul order by ") + cumul_order(perDepot_));
    DBGrid2->bind(rs11);
    DBGrid2->show();
}

// Activating any row, whichever it is, goes back to the criteria. rs11 stays open behind the
// hidden grid until the next validation closes it.
void QV_proedt::DBGrid2_RowActivated() {
    DBGrid2->hide();
    Frame0->show();
}

void QV_proedt::cmdzj_Click() {
    // The archived units, the work copy and the counts keep their depots.
    DepotCorrection done;
    // Works on the database and the rows kept by the last validation, not on the current boxes.
    // With no rows, done keeps its default value and no database is opened.
    if (!productsPath_.isEmpty() && !correctionRows_.empty())
        done = move_units_to_depot_900(kv::db::Database::open(productsPath_), correctionRows_);
    // Emptied once moved, so the same units are not moved a second time.
    correctionRows_.clear();
    kv::ui::default_pointer();
    cmdzj->hide();
    if (const QString passed = passed_over_text(done); !passed.isEmpty()) kv::ui::inform(passed);
}

// Prints from the work copy, without running the selection again: tripro gives the number of units
// and cumul the rows. The rows are loaded in memory first, because they are used twice, to count
// the pages and to print.
void QV_proedt::cmdimp_Click() {
    const auto& g = kv::gv();
    print::Printer* started = nullptr;
    try {
        const int units = Db2.scalar(QStringLiteral("select count(*) from tripro")).toInt();
        std::vector<CountRow> rows;
        kv::db::Recordset rs = Db2.openRecordset(QStringLiteral("select * from cumul order by ") + cumul_order(perDepot_));
        for (; !rs.eof(); rs.moveNext()) {
            // Captures rs by reference, so each call reads the row the loop has reached. A null
            // column becomes an empty string.
            const auto t = [&rs](const char* f) {
                const QVariant v = rs.value(QString::fromLatin1(f));
                return v.isNull() ? QString() : v.toString();
            };
            rows.push_back({t("dep_tri"), t("ref_tri"), t("lib_tri"), t("tes_tri"), t("lot_tri"), t("ste_tri"),
                            rs.value(QStringLiteral("qte_tri")).toInt()});
        }
        ListingHead head;
        head.companyName = g.nom_ste;
        head.companyCode = g.cod_ste;
        head.summary = xsel;
        head.today = QDate::currentDate();
        // Called back for a depot's name while the listing is built. A code that list D doesn't
        // hold gives an empty label.
        head.depotLabel = [this](const QString& depot) {
            Rs3 = data::list_entry(Db1, QStringLiteral("D"), depot);
            return Rs3.eof() ? QString() : Rs3.text(QStringLiteral("lib_par"));
        };
        const bool perDepot = Option12->checkedId() == 2;
        // The pages are counted before any printer is chosen, so the operator sees the total while
        // the run can still be given up.
        const int pages = product_listing_pages(rows, perDepot, head);
        Label17->setText(QStringLiteral("Nbre sélection : ") + QString::number(units) +
                         QStringLiteral(" / nbre de pages : ") + QString::number(pages));
        // Two companies skip the choice and print straight to the current printer. For the others,
        // a false answer ends the run with the print button still there.
        if (g.cod_ste != QStringLiteral("KQ") && g.cod_ste != QStringLiteral("CH")) {
            if (!choose_report_printer(this)) return;
        }
        print::Printer& printer = print::current_printer();
        printer.setCopies(1);
        // Set only once the printer is in use, so a failure while reading rows or counting pages
        // hands a null pointer to abandon_print_run.
        started = &printer;
        print_product_listing(printer, rows, perDepot, head);
        cmdimp->hide();
    } catch (const std::exception& e) {
        print::abandon_print_run(started);
        kv::aff_erreur(e);
        close();
    }
}

void QV_proedt::cmdexcel_Click() {
    const auto& g = kv::gv();
    kv::ui::busy_pointer();
    const QString path = product_extraction_path(g.chemin_user, QDate::currentDate());
    QString error;
    // Zero or more counts as written; a negative result is the failure, explained by error. The
    // order follows the grouping of the last validation.
    const bool written = write_product_extraction(Db2, Db1, g.nom_ste, work_copy_order(perDepot_), path, &error) >= 0;
    end_extraction(written, path, error);
}

}  // namespace kv::products
