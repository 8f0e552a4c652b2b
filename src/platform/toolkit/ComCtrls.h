#pragma once
#include <QProgressBar>

#include "platform/toolkit/Controls.h"

// A progress bar. A position outside Min..Max is shown at the nearer end, and a changed position is
// painted at once, so that it shows even while a handler runs without yielding to user input.
class TProgressBar : public QProgressBar, public TControl {
    Q_OBJECT
public:
    explicit TProgressBar(TComponent* owner);
    QWidget* widget() override { return this; }

    int Min() const { return minimum(); }
    void setMin(int v);
    int Max() const { return maximum(); }
    void setMax(int v);
    int Position() const { return value(); }
    void setPosition(int v);
    // The styles of this platform draw one continuous bar; the setting is kept for the definitions.
    bool Smooth() const { return smooth_; }
    void setSmooth(bool v) { smooth_ = v; }
    int Step() const { return step_; }
    void setStep(int v) { step_ = v; }

    const ClassInfo& classInfo() const override;

private:
    bool smooth_ = false;
    int step_ = 10;
};
