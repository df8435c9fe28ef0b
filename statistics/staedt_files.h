#pragma once
// The statistics text files "CASTAT.TXT" (a report laid out like the print: header block,
// one line per detail, total block) and "CADATA.TXT" (one heading line, then one data line
// per detail, each repeating its group key), for the kinds "1", "2", "5", "6" and "10".
// Fixed-width fields separated by ","; amounts carry a decimal point, so that they never hold
// the separator. Windows-1252, CR LF. Both files are written whole or not at all.

#include "statistics/staedt_rows.h"

#include <QString>
#include <functional>
#include <stdexcept>

namespace kv::statistics {

// A value wider than its field, or a file that cannot be written.
class TextFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

bool has_text_files(const QString& kind);

struct TextFilesRequest {
    QString kind;
    QString mskdeb, mskfin;
    QString folder;  // where both files are written (the folder is not created)
};

struct TextFiles {
    QString castat, cadata;  // the texts, line ends included
};

// The two files' texts from the first row to the end of the selection.
TextFiles compose_text_files(StatCursor& c, Labels& labels, const TextFilesRequest& request);
// Composes and writes both files, replacing them. TextFileError on any failure, and with the
// text `refusal` gives once they are composed, when it gives one (the lines read are no longer
// those of the window's build): nothing is written then.
void write_text_files(StatCursor& c, Labels& labels, const TextFilesRequest& request,
                      const std::function<QString()>& refusal = {});

// The folder of the files: the setting "statistiques/dossier_fichiers" of the installation,
// by default the program folder.
QString text_files_folder(const QString& programFolder);

}  // namespace kv::statistics
