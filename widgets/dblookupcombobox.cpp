#include "widgets/dblookupcombobox.h"
#include <QApplication>
#include <QListView>
#include <QTimer>
#include <QWheelEvent>
#include "widgets/errorboundary.h"

DBLookupComboBox::DBLookupComboBox(QWidget* parent)
    : QComboBox(parent), model_(new LookupListModel(this)), link_(new FieldLink(this))
{
    setModel(model_);
    setEditable(false);
    setMaxVisibleItems(15);
    // a list shown for reading stays readable, like the read-only edits (widgets/appearance)
    QPalette leitura = palette();
    leitura.setColor(QPalette::Disabled, QPalette::ButtonText,
                     QApplication::palette().color(QPalette::Disabled, QPalette::Text));
    setPalette(leitura);
    // Measuring every row of a long list for the size hint would read them all.
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(8);
    if (auto* list = qobject_cast<QListView*>(view())) list->setUniformItemSizes(true);
    setCurrentIndex(-1);
    connect(model_, &LookupListModel::Reloaded, this, [this](bool opened) { showKey(KeyValue(), opened); });
    connect(model_, &LookupListModel::ValuesChanged, this, [this] { showKey(KeyValue(), false); });
    connect(link_, &FieldLink::Refresh, this, &DBLookupComboBox::refreshFromField);
    connect(this, &QComboBox::activated, this, &DBLookupComboBox::onActivated);
}

void DBLookupComboBox::SetKeyField(const QString& name)
{
    model_->SetKeyField(name);
    showKey(KeyValue());
}

QVariant DBLookupComboBox::KeyValue() const
{
    if (link_->FieldName().isEmpty() || !link_->GetDataSource()) return key_;
    return link_->Value();
}

// Like the classic lookups, the list moves to a key only when the key is a new one.
static bool sameKey(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull()) return a.isNull() == b.isNull();
    return a.toString() == b.toString();
}

void DBLookupComboBox::SetKeyValue(const QVariant& key)
{
    const bool changed = !sameKey(key, key_);
    key_ = key;
    showKey(key, changed);
}

void DBLookupComboBox::refreshFromField()
{
    if (link_->FieldName().isEmpty() || !link_->GetDataSource()) return;
    SetKeyValue(link_->Value());
}

void DBLookupComboBox::SelectKeyValue(const QVariant& key)
{
    const bool bound = !link_->FieldName().isEmpty() && link_->GetDataSource();
    if (bound) {
        if (!link_->Write(key)) { refreshFromField(); return; }
        refreshFromField();
    } else {
        SetKeyValue(key);
    }
    emit Selected();
}

void DBLookupComboBox::showKey(const QVariant& key, bool locate)
{
    const int row = model_->RowOfKey(key);
    if (currentIndex() != row) {
        const QSignalBlocker block(this);
        setCurrentIndex(row);
    }
    // The list set follows the shown row, as the screens read the chosen row from it.
    DataSource* ls = model_->ListSource();
    DataSet* list = ls ? ls->GetDataSet() : nullptr;
    if (locate && row >= 0 && list && list->State() == DataSetState::Browse && list->RecNo() != row + 1)
        ui::Guard(window(), [list, row] { list->SetRecNo(row + 1); });
}

QString DBLookupComboBox::Text() const
{
    return currentIndex() >= 0 ? currentText() : QString();
}

void DBLookupComboBox::onActivated(int row)
{
    SelectKeyValue(model_->KeyAt(row));
    if (closing_) {
        closing_ = false;
        emit CloseUp();
    }
}

// The combo hides its drop-down before it reports the choice; CloseUp waits for the choice, or,
// when the drop-down was closed without one, for the next turn of the event loop.
void DBLookupComboBox::hidePopup()
{
    QComboBox::hidePopup();
    closing_ = true;
    QTimer::singleShot(0, this, [this] {
        if (!closing_) return;
        closing_ = false;
        emit CloseUp();
    });
}

void DBLookupComboBox::Pick(int row)
{
    if (row < 0 || row >= model_->rowCount()) return;
    setCurrentIndex(row);
    closing_ = true;
    onActivated(row);
}

bool DBLookupComboBox::PickText(const QString& text)
{
    const int row = findText(text, Qt::MatchExactly);
    if (row < 0) return false;
    Pick(row);
    return true;
}

void DBLookupComboBox::wheelEvent(QWheelEvent* e)
{
    e->ignore();
}
