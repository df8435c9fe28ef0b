#pragma once
// The end of a run that rewrites the company's data (a maintenance tool, a file integration):
// one message that says what the run wrote, table by table, and which lines it refused or
// passed over (the first ones and how many in all). When it lists lines, the operator may save
// the whole list in a text file.

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

class QWidget;

namespace kv::ui {

class RunReport {
public:
    // `closing` opens the message (the run's own end text, "Ok Termine" and the like).
    explicit RunReport(QString closing = QString()) : closing_(std::move(closing)) {}

    void setClosing(const QString& closing) { closing_ = closing; }
    const QString& closing() const { return closing_; }

    // Rows written in a table ("strarticle (mondrel.mdb)"); a table named again adds up, and a
    // table named with 0 is shown with 0.
    void wrote(const QString& table, int rows);
    int written(const QString& table) const;
    // A line refused: the run then writes nothing.
    void refuse(const QString& line) { refused_ << line; }
    // A line passed over: the other lines are written.
    void skip(const QString& line) { skipped_ << line; }
    // A line written, with what the operator should look at (a price the file gives that does
    // not agree with its rate): never listed among the lines passed over.
    void remark(const QString& line) { remarks_ << line; }
    // The file's line of column titles, passed over: named first among the lines passed over,
    // it alone does not make the report offer to save its list.
    void header(const QString& line) {
        skipped_.insert(headers_, line);
        ++headers_;
    }
    // What was written is forgotten (the run was refused or rolled back).
    void clearWrites() { tables_.clear(); }

    const QStringList& refused() const { return refused_; }
    const QStringList& skipped() const { return skipped_; }
    const QStringList& remarks() const { return remarks_; }
    bool anyRefused() const { return !refused_.isEmpty(); }
    // Lines worth a list of their own: refused ones, or passed-over ones besides the header.
    bool listsLines() const { return !refused_.isEmpty() || !remarks_.isEmpty() || skipped_.size() > headers_; }

    // The message: the closing text, the tables written, then the lines, `shown` of each kind.
    QString text(int shown = kShownLines) const;
    // The whole list, every line, as saved in a file.
    QString fullText() const { return text(-1); }

    static constexpr int kShownLines = 15;

private:
    QString closing_;
    std::vector<std::pair<QString, int>> tables_;
    QStringList refused_, skipped_, remarks_;
    qsizetype headers_ = 0;
};

// Shows the report in one message box; when it lists lines the box asks whether to save the
// list, and on Yes a save picker asks where (the file is written in UTF-8).
void show_run_report(const RunReport& report, QWidget* owner = nullptr);

}  // namespace kv::ui
