#pragma once

#include <QWidget>

class QLineEdit;

// The file list's filter bar, below the rows, as Dolphin has it: "Filter:", the text the rows'
// names must contain, and a button that closes it. Escape in the text closes it too; Enter or
// the Down arrow hands the focus back to the rows. Closing empties the text.
class CFilterBar : public QWidget {
    Q_OBJECT

public:
    explicit CFilterBar(QWidget* parent = nullptr);

    // Shows the bar with the focus in its text; `typed`, when given, is added to the text, as
    // a key typed in the rows is.
    void Open(const QString& typed = {});
    void Close();
    QString Text() const;
    QLineEdit& Edit() const { return *m_edit; }

signals:
    void TextChanged(const QString& text);
    // The bar was closed; hadFocus: its text had the focus then.
    void Closed(bool hadFocus);
    // Enter or Down in the text: the rows take the focus.
    void RowsWanted();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_edit = nullptr;
};
