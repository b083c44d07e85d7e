#pragma once
// The seam through which the register forms ask for a file: the logo and the certificate
// of the configuration form, and the files the product list report is exported to. The
// checkout answers with Qt's file dialogs; tests answer with a script.
#include <QWidget>
#include <optional>
#include <string>

namespace app {

class FileChooser {
 public:
  virtual ~FileChooser() = default;
  // The file picked to be read, or nothing when the operator cancelled. `filtro` is a Qt
  // name filter ("Fotos BMP (*.bmp)").
  virtual std::optional<std::string> Abrir(QWidget* parent, const std::string& titulo, const std::string& filtro,
                                           const std::string& inicial) = 0;
  // The file to be written, or nothing when the operator cancelled.
  virtual std::optional<std::string> Salvar(QWidget* parent, const std::string& titulo, const std::string& filtro,
                                            const std::string& inicial) = 0;
};

class QtFileChooser : public FileChooser {
 public:
  std::optional<std::string> Abrir(QWidget* parent, const std::string& titulo, const std::string& filtro,
                                   const std::string& inicial) override;
  std::optional<std::string> Salvar(QWidget* parent, const std::string& titulo, const std::string& filtro,
                                    const std::string& inicial) override;
};

}  // namespace app
