#pragma once
// The statistics work table "statd" built from the invoices of a period: one row per invoice
// line with a quantity, with the invoice's date, client, representative and surgeon, the
// article's family, the supplier, and the line's net and gross sales, purchase amount and
// margin already computed.
//
// The build is one set-based statement per slice of each invoice database (insert ... select over the
// headers joined to their lines, the articles, clients, families and purchase catalogue),
// equal line by line to the rules below:
//   - headers of the period (tri_datf from deb to fin, both included) with fac_lg "ENT", their
//     lines (same year and number) other than the placeholder "000", lines without quantity
//     or with 0 left out; rows appended by year, number, then the lines' stored order;
//   - net = fac_ht less the invoice's discount, gross = the line's price excluding VAT
//     (fac_px, whatever the card's price basis fac_tar) times the quantity, purchase amount = quantity times the unit purchase price the options choose, margin and
//     its percentage; every value rounded half away from zero where the rules round;
//   - the current invoices "vente.mdb", then the archive "histofac.mdb" and, for company ZJ,
//     the second sales database "doranel.mdb".
// The rows are built into a second table, then swapped in for statd in one short transaction:
// on an error statd keeps the rows it had. The master data are copied first in short reads
// and each invoice file is read in slices of consecutive invoices, each by a statement of its
// own, so that no read holds the shared files of the data folder for longer than a moment
// while the rows are built: another desk's invoice save waits for one slice at most.

#include "data/desk_work.h"
#include "platform/db/db.h"

#include <QString>

namespace kv::statistics {

// The options of the frame "Prix d'Achat" (companies CH and QX).
struct PurchaseOptions {
    bool catalogueOnly = false;      // "Le Catalogue Achats" = "Oui"
    bool lastKnownPrice = false;     // "Dernier Prix Achat connu " rather than the line's price
    bool zeroTakesCatalogue = true;  // "Si Prix Achat = 0": "Oui"
};

struct BuildRequest {
    QString company;     // cod_ste
    QString kind;        // num_choix: kind "5" keeps the article's LPP code and price
    QString deb, fin;    // "yyyymmdd", both included
    QString dataFolder;  // chemin_data, ending with "/"
    PurchaseOptions purchase;
    int headersPerSlice = 0;  // headers read per statement; 0: as many as make a short read
};

// Which invoice database a build reads.
enum class Source { Current, Archive, Second };

// The file of a source in the data folder.
QString source_file(Source source);

// The statement that appends the lines of one slice of a source to `target` (a table of
// statd's layout), over a connection to "tri.mdb" to which the source is attached as `schema`,
// with the master data copied into temp.stat_art, temp.stat_clt, temp.stat_fam and, for CH and
// QX, temp.stat_cat, and the rounding
// functions regenerate defines on the connection. Its parameters are those of
// data::sales_slice_params.
QString build_statement(const BuildRequest& request, Source source, const QString& schema,
                        const QString& target = QStringLiteral("main.statd"));

// The rounding functions the statement calls, defined on a connection: kv_stat_round(x, scale)
// rounds as round_half_away_sql does (scale 100 or 1000); kv_stat_achat(quantity, unit price,
// scale), kv_stat_marge(net, quantity, unit price, scale) and kv_stat_pourc(the same) give the
// purchase amount, the margin and the margin in percent of a line from its values before
// rounding (the net always to the cent); kv_line_amount(unit price, quantity) the gross, as the
// invoice line works out its amount (data/line_amount.h).
void define_build_functions(const db::Database& d);

// Empties statd of `tri` and fills it again from the invoices of the period. Returns the
// number of rows built. A missing invoice database is a DbError (FileNotFound). The rows come
// with the stamp of this desk's build (data::stamp_work_table), handed back in `built`.
int regenerate(const db::Database& tri, const BuildRequest& request, data::WorkBuild* built = nullptr);

// Opens the user's "tri.mdb" (created when missing) with its statistics table and its indexes.
db::Database open_work_database(const QString& userFolder);

// Makes the indexes of statd named (every declared one when none is named) that the table
// lacks or holds on other fields than declared, one step of a progress window each: a rebuild
// leaves only the index the window opens on (the commissions the one their print reads by).
// Returns the number made.
int ensure_statd_indexes(const db::Database& tri, const QStringList& names = {});
// The index of statd by invoice date, which the statistics window opens on.
QString statd_opening_index();

}  // namespace kv::statistics
