#pragma once
#include <QObject>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QTranslator;
class TForm;

// The application object: its title, its windows created in order, the loop and the standard error box.
class TApplication {
public:
    TApplication();
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    // Title: the task bar name and the error box caption; by default the program file's name.
    const std::string& Title() const { return title_; }
    void setTitle(const std::string& title) { title_ = title; }

    // Creates a window: stores it in its reference first, then builds its controls. The first window
    // created is the main window.
    template <class T>
    void CreateForm(T*& reference)
    {
        T* form = new T();
        reference = form;
        adopt(form);
        form->loadDefinition();
    }

    TForm* MainForm() const { return mainForm_; }
    // Shows the main window and runs the loop until it closes.
    void Run();
    void mainFormClosed();
    void destroyForms();

    // The standard error box: caption the title, error icon, OK, the text with a full stop added when its
    // last character has a higher code than the full stop.
    void ShowException(const std::exception& error);
    using ErrorBox = std::function<void(const std::string& caption, const std::string& text)>;
    void setErrorBox(ErrorBox box) { errorBox_ = std::move(box); }  // test hook: a recorder in the box's place

private:
    void adopt(TForm* form);

    std::string title_;
    TForm* mainForm_ = nullptr;
    std::vector<TForm*> forms_;
    bool mainClosed_ = false;
    ErrorBox errorBox_;
    std::vector<std::unique_ptr<QTranslator>> toolkitTexts_;
};

extern TApplication* Application;

std::string withFullStop(const std::string& text);
