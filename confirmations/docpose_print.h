#pragma once
// The printed placement confirmation: for each confirmation of a range, each run of lines of
// one supplier and one renewal code becomes a printed confirmation of its own (page start with
// the supplier block, title and line table, the group's lines, the confirmation's text lines,
// then the header block). Two layouts: the confirmation window's (QV_docpose) and the one of
// the cross-zone consultation (QV_affiposeedt), narrower and without designation.

#include "platform/db/db.h"

#include <QString>

namespace kv::print {
class Printer;
}

namespace kv::confirmations {

struct PosePrintJob {
    bool consultationLayout = false;  // QV_affiposeedt
    QString year;                     // fac_aa: the numbers start again every year
    QString first, last;              // num_deb, num_fin (six digits)
    int copies = 1;
    QString companyCode, companyName;
    QString droitZone, userZone;      // the signature of the header block
    QString zoneContact;              // " " + the name of the user's zone contact, or empty
    // The letterhead pictures printed on every page (empty: none).
    QString headerPicture, footerPicture;
};

// The letterhead pictures of a company in the program folder: "ent_" / "pied_" + code, a
// ".JPG" file in place of a ".BMP" one. A code that cannot name a file gives none.
struct PoseLetterhead {
    QString header, footer;
};
PoseLetterhead pose_letterhead(const QString& programFolder, const QString& companyCode);

// "Mardi 13/03/2018" for a stored date; the stored text alone when it is not a date.
QString pose_day_and_date(const QString& stored);
// The renewal wording of a group.
QString pose_renewal_text(const QString& renewal, const QString& companyName);
// The fax number as five pairs of its digits with four dots.
QString pose_fax_text(const QString& fax);

// Prints the confirmations of the year whose number lies in [first, last], in number order, on the printer
// (its document is left open: the caller ends it). Returns the confirmations printed. Each
// number it prints is written to numDoc when given.
int print_pose_range(print::Printer& out, const db::Database& confirmations, const db::Database& mondrel,
                     const PosePrintJob& job, QString* numDoc = nullptr);

}  // namespace kv::confirmations
