#pragma once
// The representatives' commissions: the statistics work table "statd" of the user's "tri.mdb"
// rebuilt from the invoice lines of a period (current invoices of "vente.mdb", then the
// archive "histofac.mdb"), and the commission statement printed from it, representative by
// representative, client, surgeon and article reference, with each representative's rate for
// the article family (or for every family, "ZZZ").

#include "data/desk_work.h"
#include "platform/db/db.h"

#include <QHash>
#include <QString>
#include <vector>

namespace kv::print {
class Printer;
}

namespace kv::documents::commissions {

// Which invoice database a rebuild reads.
enum class Source { Current, Archive };

// The statement that appends the lines of one slice of a source, attached to the connection of
// "tri.mdb" as `schema`, to `target`, with the master data copied into temp.com_art,
// temp.com_clt and temp.com_tva. Its parameters are those of data::sales_slice_params.
QString rebuild_statement(Source source, const QString& schema, const QString& target = QStringLiteral("main.statd"));

// The indexes of statd a rebuild makes: the one the commission print reads by (its range of
// representatives, then clients). The statistics window makes the others it sorts and groups
// on when it finds them missing, so that a rebuild for the commissions does not pay for them.
std::vector<db::IndexDef> commission_indexes();

// Empties statd and fills it again from the invoices of the period (deb, fin "yyyymmdd",
// both included), replaced as one unit: on an error statd keeps the rows it had. The invoice
// files are read in slices of consecutive invoices (`headersPerSlice` headers each; 0: as many
// as make a short read), each by its own statement, so that a save at another desk waits for
// one slice at most. Returns the number of invoice headers of the period in both databases
// (0: statd is left empty). The master data, each slice and the replacement are counted in a
// progress window, closed when it returns. The rows come with the stamp of this desk's build
// (data::stamp_work_table), handed back in `built`.
int rebuild_statd(const db::Database& tri, const QString& dataFolder, const QString& deb, const QString& fin,
                  int headersPerSlice = 0, data::WorkBuild* built = nullptr);

// The commission rates of "mondrel.mdb": the first row of each representative and family.
class Rates {
public:
    explicit Rates(const db::Database& mondrel);
    // The representative's rate for the family, else his "ZZZ" rate, else 0.
    double rate(const QString& rep, const QString& family) const;

private:
    QHash<QString, double> rates_;
};

struct PrintRequest {
    QString debText, finText;   // the period as shown, for the page title
    QString repDeb, repFin;     // range of representative codes, both included ("000"-"999": every row)
};

// The rows of statd a print reads, in its order. Returns false when there are none.
db::Recordset select_rows(const db::Database& tri, const PrintRequest& r);

// Prints every row of the selection (edite_commissions) on `p`, left open.
void print_commissions(print::Printer& p, db::Recordset& rows, const db::Database& mondrel, const PrintRequest& r);

}  // namespace kv::documents::commissions
