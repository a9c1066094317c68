/*
 * Lets a test search the accessibility tree below a node and press what it finds. find filters the
 * list from descendants, and its result, which may be null, can go straight to canPress before
 * press.
 */
#pragma once

#include <QAccessible>
#include <QList>
#include <QString>

#include <functional>

namespace accessible_walk {

// Every interface below `root`, depth first.
inline QList<QAccessibleInterface *> descendants(QAccessibleInterface *root)
{
    QList<QAccessibleInterface *> found;
    const std::function<void(QAccessibleInterface *)> walk = [&](QAccessibleInterface *node) {
        for (int i = 0; i < node->childCount(); ++i) {
            QAccessibleInterface *child = node->child(i);
            // An index below childCount can still give no interface, so such a gap is skipped.
            if (!child)
                continue;
            // A parent is listed before its children, so find prefers the outer match.
            found.append(child);
            walk(child);
        }
    };
    walk(root);
    return found;
}

// The first interface below `root` of that role and name, or none.
inline QAccessibleInterface *find(QAccessibleInterface *root, QAccessible::Role role, const QString &name)
{
    for (QAccessibleInterface *node : descendants(root))
        if (node->role() == role && node->text(QAccessible::Name) == name)
            return node;
    return nullptr;
}

inline bool canPress(QAccessibleInterface *node)
{
    QAccessibleActionInterface *actions = node ? node->actionInterface() : nullptr;
    return actions && actions->actionNames().contains(QAccessibleActionInterface::pressAction());
}

// Needs a node that passed canPress, since nothing is checked here.
inline void press(QAccessibleInterface *node)
{
    node->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

} // namespace accessible_walk
