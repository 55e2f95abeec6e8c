// SPDX-License-Identifier: MIT
#include "passcard.h"

#include <QGuiApplication>
#include <QPainter>
#include <QQuickWindow>

// Paints one side of a pass as a Qt Quick item. A new pass, side or window leads to relayout(),
// which replaces the renderer, takes the implicit size from it and asks for a repaint; paint()
// then fits that renderer's drawing into the item.
PassCard::PassCard(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    setImplicitSize(320, 420);
    connect(this, &QQuickItem::windowChanged, this, [this] { relayout(); });
}

PassCard::~PassCard() = default;

void PassCard::setPass(Tessera::Pass *pass)
{
    if (pass == m_pass)
        return;
    m_pass = pass;
    relayout();
    Q_EMIT passChanged();
}

void PassCard::setBack(bool back)
{
    if (back == m_back)
        return;
    m_back = back;
    relayout();
    Q_EMIT backChanged();
}

void PassCard::relayout()
{
    // Outside a window the application's ratio serves until windowChanged brings another
    // relayout().
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : qGuiApp->devicePixelRatio();
    // Without a pass the renderer goes as well: paint() then draws nothing, and the implicit size
    // keeps its last value.
    m_renderer.reset(m_pass ? new Tessera::PassRenderer(m_pass, ratio, QGuiApplication::layoutDirection())
                            : nullptr);
    if (m_renderer) {
        const QSizeF size =
                m_renderer->size(m_back ? Tessera::PassRenderer::Back : Tessera::PassRenderer::Front);
        setImplicitSize(size.width(), size.height());
    }
    update();
}

void PassCard::paint(QPainter *painter)
{
    // The QPointer turns null when the pass is destroyed, while the renderer made from it is still
    // here; it must not be used then.
    if (!m_renderer || !m_pass)
        return;
    const Tessera::PassRenderer::Side side =
            m_back ? Tessera::PassRenderer::Back : Tessera::PassRenderer::Front;
    const QSizeF size = m_renderer->size(side);
    // The smaller ratio lets the whole card fit: a 320 by 420 card in a 640 by 420 item gets scale
    // 1 and moves right by 160.
    const qreal scale = qMin(width() / size.width(), height() / size.height());
    if (scale <= 0)
        return;
    // Moved before scaling, so that the offset is in the item's units. The card is centred across
    // and stays at the top.
    painter->translate((width() - size.width() * scale) / 2, 0);
    painter->scale(scale, scale);
    m_renderer->paint(painter, side);
}
