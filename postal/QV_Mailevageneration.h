#pragma once
// The batch PDF for the postal-sending service: every invoice of the batch list, in its
// "Ordre", three copies each, printed into one job whose file becomes "Maileva.pdf" of the
// "FACTURE" folder. The run takes place while the window loads; the window then stays open
// with its end message.

#include <QWidget>

class QLabel;

namespace kv::postal {

class QV_Mailevageneration : public QWidget {
    Q_OBJECT
public:
    explicit QV_Mailevageneration(QWidget* parent = nullptr);

private:
    void run();

    QLabel* Label8 = nullptr;
};

}  // namespace kv::postal
