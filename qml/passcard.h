// SPDX-License-Identifier: MIT
#ifndef TESSERA_QML_PASSCARD_H
#define TESSERA_QML_PASSCARD_H

#include <Tessera/pass.h>
#include <Tessera/passrenderer.h>

#include <QPointer>
#include <QQuickPaintedItem>

#include <memory>

// PassCard in QML: one side of a pass's card, drawn by the library's layout, scaled to the
// item's width. Its implicit size is the card's size in points.
class PassCard : public QQuickPaintedItem
{
    Q_OBJECT
    Q_PROPERTY(Tessera::Pass *pass READ pass WRITE setPass NOTIFY passChanged)
    Q_PROPERTY(bool back READ isBack WRITE setBack NOTIFY backChanged)

public:
    explicit PassCard(QQuickItem *parent = nullptr);
    ~PassCard() override;

    Tessera::Pass *pass() const { return m_pass; }
    void setPass(Tessera::Pass *pass);
    bool isBack() const { return m_back; }
    void setBack(bool back);

    // Turns the card to its other side.
    Q_INVOKABLE void turn() { setBack(!m_back); }

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void passChanged();
    void backChanged();

private:
    void relayout();

    QPointer<Tessera::Pass> m_pass;
    bool m_back = false;
    std::unique_ptr<Tessera::PassRenderer> m_renderer;
};

#endif
