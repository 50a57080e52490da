#include "TFirstPasswordFrm.h"

#include <stdexcept>

TFirstPasswordFrm::TFirstPasswordFrm(int loginUserId, QWidget *parent) : QDialog(parent), m_loginUserId(loginUserId) {}
bool TFirstPasswordFrm::OfferOnce(QWidget *, int, bool) { throw std::logic_error("not yet"); }
void TFirstPasswordFrm::SetRunner(Runner) {}
void TFirstPasswordFrm::ResetOffer() {}
void TFirstPasswordFrm::onConfirm() {}
