/*
 * Each menu routine here drives a dialogue with the operator and leaves the database work to the
 * functions of data/upkeep.h, whose results and exceptions it turns into messages. Backup and
 * renumbering span several events, so they live in QObject controllers that controller() keeps per
 * main window. The compaction and edition-name routines are plain functions that run from start to
 * finish in one call. Folders and the user's profile are read from gv() when a routine runs, so
 * sign-in must have filled that context first. register_upkeep_routines() ties everything to the
 * menu entries.
 */
#include "shell/upkeep_routines.h"

#include "data/upkeep.h"
#include "platform/db/db.h"
#include "platform/ui/messages.h"
#include "platform/ui/pickers.h"
#include "shell/QV_menu.h"
#include "shell/QV_variable.h"
#include "shell/connexion_rules.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTimer>
#include <map>

namespace kv::shell {
namespace {

const QString kUtilities = QStringLiteral("Utilitaires");

QString quoted(const QString& s) { return QStringLiteral("« %1 »").arg(s); }

// A file of a folder that ends with its separator (chemin_data, chemin_user).
QString in_folder(const QString& folder, const QString& name) { return QDir(folder).filePath(name); }

// A frame of the main window, placed in its central layout and hidden until a routine shows it.
QGroupBox* make_frame(QWidget* mainWindow, const QString& name, const QString& caption) {
    auto* main = qobject_cast<QMainWindow*>(mainWindow);
    // Without a QMainWindow or a central widget the frame becomes a direct child of the window
    // itself.
    QWidget* parent = main && main->centralWidget() ? main->centralWidget() : mainWindow;
    auto* frame = new QGroupBox(caption, parent);
    frame->setObjectName(name);
    // Inserted just before the last item of the layout: with 3 items the index is 2, and an empty
    // layout gives max(0, -1) = 0. When the parent has no box layout the frame is still created,
    // but nothing places it.
    if (auto* box = qobject_cast<QBoxLayout*>(parent->layout()))
        box->insertWidget(std::max(0, box->count() - 1), frame, 0, Qt::AlignHCenter);
    frame->hide();
    return frame;
}

// One controller of each kind per main window, made the first time and destroyed with it.
template <typename T>
T* controller(QWidget* mainWindow) {
    // The static map belongs to one instantiation of the template, so each T has its own. T must
    // take the window in its constructor and make it its QObject parent, since that is what
    // destroys the controller along with the window.
    static std::map<QWidget*, T*> all;
    auto it = all.find(mainWindow);
    if (it != all.end()) return it->second;
    T* c = new T(mainWindow);
    all[mainWindow] = c;
    // Without this erase a later window allocated at the same address would be handed a pointer to
    // a destroyed controller.
    QObject::connect(c, &QObject::destroyed, [mainWindow] { all.erase(mainWindow); });
    return c;
}

// ---- backup -------------------------------------------------------------------------------

// The removable disk is the folder where it is mounted: chosen in the folder picker (or typed
// as a full path) in place of a drive letter.
class BackupFrame : public QObject {
public:
    explicit BackupFrame(QWidget* mainWindow) : QObject(mainWindow), main_(mainWindow) {
        frame_ = make_frame(mainWindow, QStringLiteral("Frame5"), QStringLiteral("Saisir la lettre du disque amovible"));
        auto* layout = new QHBoxLayout(frame_);
        txtdisk_ = new QLineEdit(frame_);
        txtdisk_->setObjectName(QStringLiteral("txtdisk"));
        txtdisk_->setMinimumWidth(260);
        auto* cmddisk = new QPushButton(QStringLiteral("..."), frame_);
        cmddisk->setObjectName(QStringLiteral("cmddisk"));
        cmddisk->setAccessibleName(QStringLiteral("Choisir le disque amovible"));
        auto* cmdoksauv = new QPushButton(QStringLiteral("OK"), frame_);
        cmdoksauv->setObjectName(QStringLiteral("cmdoksauv"));
        layout->addWidget(txtdisk_);
        layout->addWidget(cmddisk);
        layout->addWidget(cmdoksauv);
        // The picker starts from the text already in the field. An empty result leaves that text
        // alone, so cancelling does not lose a typed path.
        connect(cmddisk, &QPushButton::clicked, this, [this] {
            const QString folder = ui::pick_folder(main_, QStringLiteral("Choisir le disque amovible"), txtdisk_->text());
            if (!folder.isEmpty()) txtdisk_->setText(QDir::toNativeSeparators(folder));
        });
        connect(cmdoksauv, &QPushButton::clicked, this, [this] { backup(); });
        // Return in the field goes through the button's click, so both ways of confirming run the
        // same backup().
        connect(txtdisk_, &QLineEdit::returnPressed, cmdoksauv, &QPushButton::click);
    }

    void show() {
        frame_->show();
        txtdisk_->setFocus();
    }

private:
    // Checks in order, each of which ends the run with its own message: a target folder is given,
    // no marker is unreadable, no database is open. The copies come last. The frame is hidden at
    // once, so after a refusal the operator starts again from the menu; the typed path stays in
    // the field.
    void backup() {
        frame_->hide();
        const QString disk = QDir::fromNativeSeparators(txtdisk_->text().trimmed());
        if (disk.isEmpty()) {
            ui::inform(QStringLiteral("Aucune lettre"));
            return;
        }
        ui::inform(QStringLiteral("ATTENTION LES AUTRES POSTES DOIVENT ETRE FERMES --"));
        ui::busy_pointer();
        const QString data = gv().chemin_data;
        // Comes before the test for open databases, because a marker that cannot be read could not
        // reveal who holds its database.
        if (const QString inTheWay = markers_in_the_way(data); !inTheWay.isEmpty()) {
            ui::default_pointer();
            ui::inform(inTheWay);
            return;
        }
        // Holds the name of the blocking marker, empty when nothing blocks; it is reassigned below
        // after each new check.
        QString open = data::backup_blocking_marker(data);
        // A workstation that no longer answers is cleared by an administrator, after a question
        // naming it, and the check made again.
        if (!open.isEmpty() && connexion::may_administer(gv().user_profil)) {
            // The normal pointer is put back while the questions are asked, and the busy one
            // returns for the rest of the work.
            ui::default_pointer();
            if (data::offer_to_clear_workstations(data, data::backup_blocking_holders(data), ui::ask_yes_no, gv().chemin_app))
                open = data::backup_blocking_marker(data);
            ui::busy_pointer();
        }
        if (!open.isEmpty()) {
            ui::default_pointer();
            ui::inform(refusal(data, open));
            return;
        }
        // Stays empty as long as nothing goes wrong; the closing message depends on that alone.
        // The block below limits the life of the label and the presence, so both are gone before
        // that message is shown.
        QString failure;
        {
            // No other workstation opens the company while the copies are made: this one's line
            // in the marker of mondrel.mdb says so from here on, and a workstation that opened
            // since the check is looked for once more.
            const db::RunLabel alone(QStringLiteral("la sauvegarde"), db::RunLabel::Others::MustBeClosed);
            const db::MarkerPresence presence(QDir(data).filePath(QStringLiteral("mondrel.mdb")));
            // The "elsewhere" form of the check is used because this workstation now has its own
            // line in the marker, which must not block its own backup.
            open = data::backup_blocking_marker_elsewhere(data);
            if (!open.isEmpty()) {
                failure = refusal(data, open);
            } else if (const QString inTheWay = markers_in_the_way(data); !inTheWay.isEmpty()) {
                failure = inTheWay;
            } else {
                try {
                    // The first copy that throws ends the loop. Files copied before it are not
                    // removed here, and the operator sees the error text instead of the success
                    // message.
                    for (const QString& name : data::backup_files(data)) data::backup_copy(data, name, disk);
                } catch (const data::UpkeepError& e) {
                    failure = e.text();
                }
            }
        }
        ui::default_pointer();
        ui::inform(failure.isEmpty() ? QStringLiteral("sauvegarde terminée") : failure);
    }

    // The refusal for a marker that cannot say who has its database open (a folder in its
    // place): empty when there is none.
    static QString markers_in_the_way(const QString& data) {
        // Calls the function of the same name in the data namespace; the qualifier is needed, or
        // the method would call itself.
        const QStringList found = data::markers_in_the_way(data, false);
        if (found.isEmpty()) return {};
        return QStringLiteral("La sauvegarde n'a pas été faite : le dossier des données contient %1, et on ne peut pas "
                              "y voir si un autre poste a la base ouverte. %2, puis relancez la sauvegarde.")
            .arg(found.join(QStringLiteral(", ")), data::markers_in_the_way_remedy(data, false));
    }

    // The refusal for a database still open, each line of its marker named with its age.
    static QString refusal(const QString& data, const QString& marker) {
        // The marker is a file name relative to the data folder. When no holder can be described,
        // the "au poste" part is dropped and the sentence ends after "ouverte".
        const QString who = data::described_holders(db::marker_file_holders(QDir(data).filePath(marker)));
        return QStringLiteral("veuillez fermer l'application et relancer la sauvegarde, base ") + marker +
               QStringLiteral(" ouverte") + (who.isEmpty() ? QString() : QStringLiteral(" au poste ") + who);
    }

    QWidget* main_;
    QGroupBox* frame_ = nullptr;
    QLineEdit* txtdisk_ = nullptr;
};

// ---- repair and compaction ----------------------------------------------------------------

class ProgressFrame : public QObject {
public:
    // Holds only a caption: it shows no percentage and has no timer. The routine that uses it must
    // show the frame and hide it again on every way out.
    explicit ProgressFrame(QWidget* mainWindow) : QObject(mainWindow) {
        frame_ = make_frame(mainWindow, QStringLiteral("Frame1"), QString());
        auto* layout = new QHBoxLayout(frame_);
        auto* label = new QLabel(QStringLiteral("Réparation et compactage en cours"), frame_);
        label->setObjectName(QStringLiteral("Label1"));
        layout->addWidget(label);
    }
    QGroupBox* frame() const { return frame_; }

private:
    QGroupBox* frame_ = nullptr;
};

// Compaction rewrites the company's database files: the administrator's, whatever the menu
// offers.
bool compaction_refused() {
    // On true the refusal has already been shown, so callers just return.
    if (connexion::may_administer(gv().user_profil)) return false;
    ui::inform(QStringLiteral("vous n'avez d'habilitation pour ce choix..."));
    return true;
}

// The main database goes first and decides whether the rest is attempted; after that each file is
// handled on its own and the failures are gathered into one final message.
void mnu_util_reindex(QWidget* mainWindow) {
    if (compaction_refused()) return;
    if (!ui::ask_yes_no(QStringLiteral(
            "Il est conseillé de faire une sauvegarde avant un recompactage. Voulez-vous continuer ? ")))
        return;
    QGroupBox* progress = controller<ProgressFrame>(mainWindow)->frame();
    progress->show();
    ui::inform(QStringLiteral("Début Recompactage"));
    ui::busy_pointer();

    const GlobalContext& g = gv();
    const QString mainFile = in_folder(g.chemin_data, QStringLiteral("mondrel.mdb"));
    // The second path lies in the same folder as the database. "new.mdb" is used again for the
    // other files of that folder below, so the compactions must run one after the other.
    const data::CompactResult main = data::compacte_base(mainFile, in_folder(g.chemin_data, QStringLiteral("new.mdb")));
    // Anything but Done stops here, whereas the loop below counts only Failed as a problem: the
    // main database is required, the others are optional.
    if (main.outcome != data::CompactOutcome::Done) {
        // Without the main database the others are not touched.
        progress->hide();
        ui::default_pointer();
        ui::inform(QStringLiteral("Recompactage abandonné : ") + main.problem);
        return;
    }
    struct File {
        QString folder, name;
    };
    // The sort database belongs to the user's own folder; the other two are in the shared data
    // folder.
    const File others[] = {{g.chemin_user, QStringLiteral("tri.mdb")},
                           {g.chemin_data, QStringLiteral("historic.mdb")},
                           {g.chemin_data, QStringLiteral("vente.mdb")}};
    QStringList failures;
    for (const File& f : others) {
        const data::CompactResult r =
            data::compacte_base(in_folder(f.folder, f.name), in_folder(f.folder, QStringLiteral("new.mdb")));
        // A company without one of these databases has nothing to compact there.
        if (r.outcome == data::CompactOutcome::Failed) failures << QStringLiteral("- %1 : %2").arg(f.name, r.problem);
    }
    progress->hide();
    ui::default_pointer();
    if (failures.isEmpty())
        ui::inform(QStringLiteral("Recompactage terminé"));
    else
        ui::inform(QStringLiteral("Le recompactage n'a pas pu traiter toutes les bases :\r\n") +
                   failures.join(QStringLiteral("\r\n")));
}

void mnu_compact(QWidget*) {
    if (compaction_refused()) return;
    const QString data = gv().chemin_data;
    // Silent on success. Every outcome other than Done is reported, unlike the secondary files of
    // mnu_util_reindex, where only Failed counts.
    const data::CompactResult r = data::compacte_base(in_folder(data, QStringLiteral("produit_WYN.mdb")),
                                                      in_folder(data, QStringLiteral("new_produit_WYN.mdb")));
    if (r.outcome != data::CompactOutcome::Done)
        ui::inform(QStringLiteral("Le compactage de %1 n'a pas été fait : ").arg(quoted(QStringLiteral("produit_WYN.mdb"))) +
                   r.problem);
}

// ---- renumbering --------------------------------------------------------------------------

// Value of the leading digits of a text, 0 when it has none.
qint64 leading_value(const QString& text) {
    const QString t = text.trimmed();
    // The limit of 12 digits keeps the value well inside qint64. " 000123 " gives 123, "45/2"
    // gives 45 and "A12" gives 0.
    int n = 0;
    while (n < t.size() && n < 12 && t.at(n).isDigit()) ++n;
    return n == 0 ? 0 : t.left(n).toLongLong();
}

// One frame serves every kind of document: open() loads the kind and its numbers, leaving the
// next-number field triggers check() once, and check() ends in record() when the number is
// accepted. To try again after a refusal, the routine is run again from the menu.
class RenumberFrame : public QObject {
public:
    explicit RenumberFrame(QWidget* mainWindow) : QObject(mainWindow) {
        frame_ = make_frame(mainWindow, QStringLiteral("Frame3"), QStringLiteral("Changement de numérotation"));
        auto* grid = new QGridLayout(frame_);
        auto label = [this](const char* name, const QString& caption) {
            auto* l = new QLabel(caption, frame_);
            l->setObjectName(QString::fromLatin1(name));
            return l;
        };
        auto field = [this](const char* name) {
            auto* e = new QLineEdit(frame_);
            e->setObjectName(QString::fromLatin1(name));
            e->setMaximumWidth(120);
            return e;
        };
        grid->addWidget(label("Label2", QStringLiteral("Dernier N° utilisé :")), 0, 0);
        label3_ = label("Label3", QStringLiteral("ann"));
        grid->addWidget(label3_, 0, 1);
        txtnum4_ = field("Txtnum4");
        txtnum4_->setReadOnly(true);  // the last number used, as read from the headers
        grid->addWidget(txtnum4_, 0, 2);
        grid->addWidget(label("Label5", QStringLiteral("Prochain N°  :")), 1, 0);
        label4_ = label("Label4", QStringLiteral("ann"));
        grid->addWidget(label4_, 1, 1);
        txtnum5_ = field("Txtnum5");
        grid->addWidget(txtnum5_, 1, 2);
        // Never added to the grid and kept hidden: it only carries the year of the last document
        // from open() to check().
        txtan_ = field("txtan");
        txtan_->hide();
        txtnum5_->installEventFilter(this);
    }

    // The opening step of a kind: the last number used, then the frame with the next one.
    void open(const data::RenumberKind& kind) {
        // Disarmed before hiding, because hiding a frame whose field has the focus makes that
        // field lose it, which would otherwise start a check of the previous entry.
        armed_ = false;
        frame_->hide();
        const QDate today = QDate::currentDate();
        const QString xdatjour = today.toString(QStringLiteral("dd/MM/yyyy"));
        const QString year = xdatjour.right(4);
        data::LastDocument last;
        try {
            // Read before the question is asked, so an unreadable file ends the routine with the
            // frame hidden and nothing armed.
            last = data::last_document(gv().chemin_data, kind, year);
        } catch (const db::DbError& e) {
            ui::msg_box(QStringLiteral("Les documents de %1 ne peuvent pas être lus : ").arg(quoted(kind.file)) + e.text(),
                        ui::Buttons::Ok, ui::Icon::None, kUtilities);
            return;
        }
        if (ui::msg_box(kind.question, ui::Buttons::OkCancel, ui::Icon::Warning, kUtilities) != ui::Answer::Ok) {
            ui::msg_box(QStringLiteral("traitement abandonné"), ui::Buttons::Ok, ui::Icon::None, kUtilities);
            return;
        }
        // The state is replaced only after the operator has agreed. The address of the kind is
        // stored, not a copy, so the caller's object must outlive the frame's use of it.
        kind_ = &kind;
        today_ = today;
        highestThisYear_ = last.highestThisYear;
        frame_->show();
        // With a last document numbered "000123" of year 2023, opened in 2024, the first row shows
        // 2023 and 000123, the second 2024 and 124. With no document the last number is 000000,
        // the year is the kind's emptyYear, and the proposal is 1.
        txtnum4_->setText(last.found ? last.number : QStringLiteral("000000"));
        txtan_->setText(last.found ? last.year : kind.emptyYear);
        label3_->setText(txtan_->text());
        label4_->setText(year);
        txtnum5_->setText(QString::number(leading_value(txtnum4_->text()) + 1));
        txtnum5_->setFocus();
        gv().cod_appel = kind.code;
        // Armed last, so that the focus changes made while opening do not count as leaving the
        // field.
        armed_ = true;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != txtnum5_) return false;
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // Return is replaced by a Tab key press, which moves the focus on and so reaches
                // the check through the FocusOut branch. The synthetic event passes through this
                // filter too, but its key is Tab, so it does not loop.
                QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
                QCoreApplication::sendEvent(txtnum5_, &tab);
                return true;
            }
        } else if (event->type() == QEvent::FocusOut && armed_) {
            // Switching to another program or opening a menu does not leave the field.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
                // Disarmed before the check is queued: the message boxes and the hiding of the
                // frame also move the focus, and would otherwise queue a second check.
                armed_ = false;
                // Checked once the focus has settled, so that the messages do not interfere
                // with the focus change under way.
                QTimer::singleShot(0, this, [this] { check(); });
            }
        }
        // Events are otherwise left to the field, FocusOut included, so its normal handling still
        // takes place.
        return false;
    }

private:
    void done(const QString& text) { ui::msg_box(text, ui::Buttons::Ok, ui::Icon::None, kUtilities); }

    // The check and write, once the next number has been left.
    void check() {
        if (!kind_) return;
        const data::RenumberKind& kind = *kind_;
        // The year comes from the date stored by open(), so an entry left open past midnight on 31
        // December is still judged and recorded under the date it was opened with.
        const QString year = today_.toString(QStringLiteral("yyyy"));
        // Judged on the text as typed, before the fields are reformatted below, so that an invalid
        // entry is not altered first.
        const data::RenumberVerdict verdict = data::renumber_verdict(
            year, txtan_->text(), txtnum4_->text(), txtnum5_->text(), highestThisYear_);
        if (verdict == data::RenumberVerdict::Invalid) {
            frame_->hide();
            done(QStringLiteral("Le prochain numéro doit être un nombre entier de 1 à 1000000."));
            return;
        }
        txtnum4_->setText(data::six_digits(txtnum4_->text()));
        txtnum5_->setText(data::six_digits(txtnum5_->text()));
        if (verdict == data::RenumberVerdict::Refused) {
            ui::msg_box(QStringLiteral("Numérotation impossible"));
            frame_->hide();
            return;
        }
        // Taken before the field is rewritten further down, as the field then shows next - 1 and
        // no longer the number to record.
        const qint64 next = leading_value(txtnum5_->text());
        if (verdict == data::RenumberVerdict::Unchanged) {
            // The headers already go on from there; the counter of the documents is set to
            // the same last number so that the next document takes the number declared.
            frame_->hide();
            record(kind, next, false);
            return;
        }
        // Only a change of numbering needs this confirmation; cancelling leaves without writing
        // anything.
        if (ui::msg_box(QStringLiteral("Numérotation ok ? ?"), ui::Buttons::OkCancel, ui::Icon::Warning, kUtilities) !=
            ui::Answer::Ok) {
            frame_->hide();
            return;
        }
        frame_->hide();
        // Both fields now show the number before the declared one: for a next number of 500, the
        // last one used becomes 499. The value recorded is still 500.
        txtnum5_->setText(QString::number(next - 1));
        txtnum4_->setText(data::six_digits(txtnum5_->text()));
        record(kind, next, true);
    }

    // Shared ending of the two accepted verdicts: placeholder is false when the headers already
    // continue from that number, true when the numbering changes. An UpkeepError shows its text in
    // place of the completion message.
    void record(const data::RenumberKind& kind, qint64 next, bool placeholder) {
        try {
            data::record_next_number(gv().chemin_data, kind, today_, next, placeholder);
        } catch (const data::UpkeepError& e) {
            done(e.text());
            return;
        }
        done(QStringLiteral("traitement terminé"));
    }

    QGroupBox* frame_ = nullptr;
    QLabel* label3_ = nullptr;
    QLabel* label4_ = nullptr;
    QLineEdit* txtnum4_ = nullptr;
    QLineEdit* txtnum5_ = nullptr;
    QLineEdit* txtan_ = nullptr;
    // Null until a first open() has been confirmed; check() does nothing in that case.
    const data::RenumberKind* kind_ = nullptr;
    QDate today_;
    qint64 highestThisYear_ = -1;
    // True only between the end of open() and the first real departure from the field, which
    // limits each opening to one check.
    bool armed_ = false;
};

// ---- edition-name field -------------------------------------------------------------------

void mnu_util_nom_fac(QWidget*) {
    const QString folder = gv().chemin_data;
    QStringList failures;
    // Every database gets its own try, so a failure in one is noted and the next is still
    // processed. The field is added only where it is missing, so running the routine again does
    // not add it twice.
    for (const data::EditionNameDatabase& base : data::edition_name_databases()) {
        // Announced before the file is looked for, so the message appears even for a database the
        // company does not have.
        ui::inform(base.message);
        const QString path = in_folder(folder, base.file);
        if (!QFileInfo::exists(path)) continue;  // a company without these documents
        try {
            if (data::edition_name_missing(path)) {
                ui::busy_pointer();
                data::add_edition_name(path);
                ui::default_pointer();
            }
        } catch (const db::DbError& e) {
            // The exception may come from add_edition_name(), after the busy pointer was set, so
            // it is reset here as well.
            ui::default_pointer();
            failures << QStringLiteral("- %1 : %2").arg(base.file, e.text());
        }
    }
    if (failures.isEmpty())
        ui::inform(QStringLiteral("traitement terminé"));
    else
        ui::inform(QStringLiteral("Le nom d'édition n'a pas pu être ajouté aux documents de :\r\n") +
                   failures.join(QStringLiteral("\r\n")));
}

}  // namespace

// No frame is built here: the lambdas call controller() only when an entry is chosen, and the
// window they receive then decides which controller answers.
void register_upkeep_routines() {
    register_main_routine(QStringLiteral("sauve_garde"),
                          [](QWidget* mainWindow) { controller<BackupFrame>(mainWindow)->show(); });
    register_main_routine(QStringLiteral("mnu_compact"), mnu_compact);
    register_main_routine(QStringLiteral("mnu_util_reindex"), mnu_util_reindex);
    for (const data::RenumberKind& kind : data::renumber_kinds()) {
        // The closure keeps this address for as long as the menu can call it, so it must point to
        // the element of the list itself; the list has to remain in place after registration.
        const data::RenumberKind* k = &kind;
        register_main_routine(kind.entry,
                              [k](QWidget* mainWindow) { controller<RenumberFrame>(mainWindow)->open(*k); });
    }
    register_main_routine(QStringLiteral("mnu_util_nom_fac"), mnu_util_nom_fac);
}

}  // namespace kv::shell
