#pragma once
// The printed pages of the reservation window and of the reception window: the supplier loan
// requests (one request per equipment line, its pose lines over as many pages as they need,
// then the pick-up block) and the loan-confirmation and reception-check letters. Positions are
// in twips on the printer object; the form pictures, letterheads and footers are files of the
// program folder, left out of the page when missing.

#include "platform/db/db.h"

#include <QDate>
#include <QString>

namespace kv::print {
class Printer;
}

namespace kv::reservation {

struct PageContext {
    QString programFolder;
    QString codSte;
    QString nomSte;
    QString userLib;     // the issuer printed on the loan requests
    QString zoneProfil;  // chooses the letterheads of the letters
    QDate today = QDate::currentDate();
};

// French weekday names of a date "dd/mm/yyyy": full ("lundi") or abbreviated ("lun.").
QString weekday_name(const QString& date, bool abbreviated = false);

// Prints the loan requests of the reservation `no` for the equipment lines given (line
// numbers, in order), one document, each request from a new page. Returns the pages printed.
int print_loan_requests(print::Printer& p, const db::Database& resa, const QString& no,
                        const QStringList& lines, const PageContext& context);

enum class LetterKind { LoanConfirmation, ReceptionCheck };
// The letterhead of a letter: "acc_<zone>.jpg" or "ver_<zone>.jpg" of the program folder.
QString letterhead_path(LetterKind kind, const PageContext& context);
// Prints one letter (one document of one page) for the material `matNum` of the intervention
// `lig` of the reservation `no`. False, printing nothing, when its letterhead is missing.
bool print_letter(print::Printer& p, LetterKind kind, const db::Database& resa, const QString& no,
                  const QString& lig, const QString& matNum, const PageContext& context);
constexpr const char* kMissingLetterhead = "Edition impossible, le papier a entête est absent";

}  // namespace kv::reservation
