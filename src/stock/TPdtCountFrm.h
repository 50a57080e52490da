#pragma once

#include "PdtCountQryDao.h"
#include "TreeQueryWindow.h"

class QModelIndex;
class TPdtCountEditFrm;

// The screen "现库存查询": the stock rows of the product or category chosen
// in the tree, narrowed by the style values chosen ("不限" for any), with
// quantity, average unit cost and total cost and a closing sum row. The cost
// columns need permission 29. From a stock row, a user with permission 11
// opens the adjustment dialog; the list is read again afterwards. Errors go
// through the error guard and the message seam.
class TPdtCountFrm : public TreeQueryWindow
{
    Q_OBJECT
public:
    explicit TPdtCountFrm(QWidget *parent = nullptr);

    // Runs the query for the current choice (the toolbar's refresh). Throws DbError.
    void Query() override;
    // The toolbar's adjustment: refused with a message without permission 11;
    // nothing on the sum row or without a row; otherwise the dialog, then the query.
    void EditCurrentRow();

    TPdtCountEditFrm *EditDialog() const { return m_edit; }

private:
    void rowDoubleClicked(const QModelIndex &index);

    PdtCountQryDao m_dao;
    TPdtCountEditFrm *m_edit = nullptr;
};
