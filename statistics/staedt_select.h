#pragma once
// The selection of statistics lines by kind: the filled boxes narrow statd, each value bound
// as a parameter and compared as text, and the kind orders the lines so that the rows of a
// group are adjacent.

#include <QString>
#include <QVariantList>

namespace kv::statistics {

// The texts of the selection boxes, as the operator left them.
struct SelectionBoxes {
    QString cltdeb, cltfin;  // txtselcltdeb, Txtselcltfin
    QString fam;             // txtselfam: client family
    QString ref;             // txtselref
    QString fama;            // txtselfama: article family
    QString rep, chr, mon;   // txtselrep, txtselchr, txtselmon
    QString frs;             // txtselfrs
    QString regf;            // txtselregf: for companies QX, JX, JV and CH only
};

struct SelectionQuery {
    QString sql;
    QString where;  // the condition alone, empty when no box is filled
    QVariantList params;
};

// The order clause of a kind (" order by ..."); empty for an unknown kind. Lines equal on
// the kind's fields keep the order they were built in.
QString order_clause(const QString& kind);

SelectionQuery selection_query(const SelectionBoxes& boxes, const QString& kind, const QString& company);

// The kinds of the statistics menu.
const QStringList& statistics_kinds();

}  // namespace kv::statistics
