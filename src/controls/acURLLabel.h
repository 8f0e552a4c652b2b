#pragma once
#include <memory>
#include <string>

#include "controls/acLabels.h"

enum TacURLLabelKind { ukWWW, ukEmail };
const EnumInfo& urlLabelKindInfo();

// The parts of a new mail message. Address empty: the label's caption; Name set: "Name <address>".
class TacEmailParams : public TPersistent {
public:
    std::string Address() const { return address_; }
    void setAddress(const std::string& v) { address_ = v; }
    std::string Name() const { return name_; }
    void setName(const std::string& v) { name_ = v; }
    std::string CarbonCopy() const { return carbonCopy_; }
    void setCarbonCopy(const std::string& v) { carbonCopy_ = v; }
    std::string BlindCarbonCopy() const { return blindCarbonCopy_; }
    void setBlindCarbonCopy(const std::string& v) { blindCarbonCopy_ = v; }
    std::string Subject() const { return subject_; }
    void setSubject(const std::string& v) { subject_ = v; }
    std::string Message() const { return message_; }
    void setMessage(const std::string& v) { message_ = v; }

    const ClassInfo& classInfo() const override;

private:
    std::string address_, name_, carbonCopy_, blindCarbonCopy_, subject_, message_;
};

// An effect label that looks like a link and, when clicked, opens its web address or a new mail message. It is
// a Tab stop: Enter and Space open it as a click does, and the focused link shows a focus mark.
class TacURLLabel : public TacLabel {
    Q_OBJECT
public:
    explicit TacURLLabel(TComponent* owner);

    TacEmailParams& Email() { return *email_; }
    TacURLLabelKind Kind() const { return kind_; }
    void setKind(TacURLLabelKind v) { kind_ = v; }
    // Empty: the caption is the address.
    std::string URL() const { return url_; }
    void setURL(const std::string& v) { url_ = v; }
    bool URLInNewWindow() const { return urlInNewWindow_; }
    void setURLInNewWindow(bool v) { urlInNewWindow_ = v; }

    // OnClick, then Launch, while the label is still pressed.
    void Click() override;
    // Opens what Kind says.
    void Launch();

    const ClassInfo& classInfo() const override { return staticClassInfo(); }
    static const ClassInfo& staticClassInfo();

protected:
    // A hidden window gets no leave event: the link drops its hover and pressed looks itself.
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // The label, then the focus mark around it while focused.
    void Paint(QPainter& canvas) override;

private:
    std::unique_ptr<TacEmailParams> email_;
    TacURLLabelKind kind_ = ukWWW;
    std::string url_;
    bool urlInNewWindow_ = false;
};
