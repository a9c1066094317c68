#pragma once

#include "common/widgets/deferred_rebuild.h"
#include "platform/state/effect.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QVariantAnimation;
class SensorProblemsGuidePageController;

// A question whose answer unfolds below it; the whole header row takes the tap.
class ExpandableSection : public QWidget {
    Q_OBJECT
public:
    ExpandableSection(const QString &title, QWidget *content, bool expanded, bool showDivider,
                      std::function<void()> onToggle, QWidget *parent = nullptr);

    void setExpanded(bool expanded);
    bool isExpanded() const { return _expanded; }
    bool hasDivider() const { return _divider != nullptr; }

private:
    QWidget *_body;
    QWidget *_content;
    class ChevronIcon *_chevron;
    QWidget *_divider = nullptr;
    QVariantAnimation *_height;
    bool _expanded;
};

// "/sensorProblemsGuidePage": six questions and answers about sensors that stopped working.
class SensorProblemsGuidePage : public QWidget {
    Q_OBJECT
public:
    explicit SensorProblemsGuidePage(SensorProblemsGuidePageController &controller, QWidget *parent = nullptr);

    QList<ExpandableSection *> sections() const { return _sections; }

private:
    QList<ExpandableSection *> _sections;
    DeferredRebuild _applyExpanded;
    std::unique_ptr<Effect> _effect;
};
