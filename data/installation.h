#pragma once
// A new installation: the program folder with its start-up files and settings, the company
// data folder with every database the registry declares, and the user folders with their
// work databases and zone templates.
//
// Layout made by create_installation(FOLDER):
//   FOLDER/chemin_data.txt, FOLDER/chemin_user.txt, FOLDER/korvalis.ini
//   FOLDER/cdepose.mdb, FOLDER/maileva.mdb, FOLDER/FACTURE/ (the postal invoice PDF files)
//   FOLDER/donnees/          the company data folder
//   FOLDER/utilisateurs/     the root of the user folders, one folder per account

#include <QString>

namespace kv::data {

struct CompanyOptions {
    QString code = QStringLiteral("QX");       // spe_cod
    QString name = QStringLiteral("SOCIETE");  // spe_nom
    QString footer;                            // spe_pied
    QString currency = QStringLiteral("EUR");  // spe_mon
};

struct InstallationPaths {
    QString program;  // no trailing separator
    QString data;     // ends with "/"
    QString users;    // ends with "/"
};

// The secrets of a new installation, given in the clear once and stored only as hashes.
struct InstallSecrets {
    QString accessValue = QStringLiteral("KV");            // company access value
    QString masterPassword = QStringLiteral("maitre2026");  // administrator master password
    QString adminInitialPassword = QStringLiteral("adm2026"); // administrator's initial password
};

InstallationPaths installation_paths(const QString& programFolder);

// The start-up files ("chemin_data.txt", "chemin_user.txt", "chemin_compta.txt") name a folder
// that lies inside the installation relative to the program folder ("donnees/"), so that a
// copied installation works on its own folders and a moved one still finds them; a folder
// outside it (a data folder shared between installations) is written as it is.
QString startup_folder_line(const QString& programFolder, const QString& folder);
// The folder a line of a start-up file names, with its trailing separator: a relative line is
// read from the program folder, an absolute one (a drive letter or a server path included) as
// it stands.
QString startup_folder(const QString& programFolder, const QString& line);

// A file or folder chosen in a picker, as a setting keeps it: inside the installation relative to
// the program folder ("donnees/lpp.csv", "../" never), so that a copied installation works on
// its own files and a moved one still finds them; outside it as it stands. A folder keeps its
// trailing separator.
QString setting_path_line(const QString& programFolder, const QString& path);
// The file or folder a setting names: a relative one from the program folder, an absolute one
// (a drive letter or a server path included) as it stands. Empty, with `refusal` set in French,
// when it lies inside another installation of the program (a folder above it holds that
// installation's start-up file and settings): a copied installation never opens, nor writes,
// the files of the installation it was copied from.
QString setting_path(const QString& programFolder, const QString& stored, QString* refusal);
// The folder of the installation that holds `path` when that is not the installation of
// `programFolder`; empty otherwise.
QString other_installation(const QString& programFolder, const QString& path);

// A file or folder as a message names it: inside the installation, from the installation
// ("donnees/", "utilisateurs/admin/lpp.csv"), so that no machine path is shown; elsewhere as it
// stands, with the system's separators.
QString shown_path(const QString& programFolder, const QString& path);

// The same where no machine path may be shown at all: a file or folder inside the installation
// from the installation, as shown_path names it; any other by its own name alone ("tambrix"
// for "D:\Korvalis\tambrix\").
QString named_path(const QString& programFolder, const QString& path);

// The first line of a start-up file of the program folder, trimmed. Empty with `problem` set (in
// French, naming the file) when the file is missing, empty, or holds something that cannot be a
// folder (bytes that are no text, control characters).
// The file is read as a plain file only: a link, a folder, a pipe or a device under its name is
// refused at once, never followed nor waited on.
QString read_startup_line(const QString& programFolder, const QString& file, QString* problem);
// The first line of a small file of the program folder that names a folder or a command
// ("CHEMIN.BL", "chemin_compta.txt"), trimmed; "" when the file is absent or its first line
// empty. Read as a plain file only, decoded as every outside text file is (Windows-1252 or
// UTF-8): a link, a folder, a pipe or a device under its name is refused at once, never
// followed nor waited on, and `problem` then says so in French, naming the file, as it does
// for bytes that are no text.
QString program_file_line(const QString& programFolder, const QString& file, QString* problem);
// What stands under a name of the program folder that is not a plain file, as the messages say
// it after the file's name ("est un lien vers un autre fichier", "n'est pas un fichier ordinaire
// (tube ou périphérique)"); "" for a plain file or nothing.
QString not_plain_file(const QString& path);

// How every refusal names a database of the installation that is absent: "La base « vente.mdb »
// est absente du dossier <folder> : <consequence>. Remettez-la en place depuis une sauvegarde."
// `folder` says which folder ("des données « donnees »", "du programme").
QString absent_database_text(const QString& file, const QString& folder, const QString& consequence);

// Why the company of a data folder cannot be opened as it stands (in French, naming the file
// and the folder as `named` gives it), "" when it can: the folder is missing, or one of its
// databases is absent or damaged (empty, or not a database file).
QString company_folder_refusal(const QString& dataFolder, const QString& named);
// The same for the files of the zones of list "Z" (their product, confirmation and counter
// databases), "" when each zone has them all; read from "mondrel.mdb", so asked once the writes
// a stopped workstation left are undone. A DbError when the master database cannot be read.
QString zone_files_refusal(const QString& dataFolder, const QString& named);

// Creates a new installation in FOLDER (refused when FOLDER already holds one) with the
// company databases, the built-in profiles and rights, and one administrator account
// ("admin", profile "ADMIN", abbreviation "ADM", folder "admin") whose password is the
// administrator's initial password.
InstallationPaths create_installation(const QString& folder, const CompanyOptions& company,
                                      const InstallSecrets& secrets = {});

// Accounts and profiles of "droits_users.mdb" (the password is stored as a hash). A new
// account gets its work folder under the root of the user folders, with the work databases
// and the zone templates.
void add_profile(const InstallationPaths& paths, const QString& code, const QString& label,
                 const QString& zone, const QString& d1, const QString& d2, const QString& d3,
                 const QString& d4, const QString& d5, const QString& d6);
void add_account(const InstallationPaths& paths, const QString& login, const QString& password,
                 const QString& name, const QString& folder, const QString& abbreviation,
                 const QString& profile);
// Creates a user work folder with its work databases and templates (when missing).
void prepare_user_folder(const InstallationPaths& paths, const QString& folder);

}  // namespace kv::data
