; The setup's own texts in the four languages Luvek speaks; the pages of the Modern UI
; bring their own. The setup speaks the user's display language where it is one of them,
; English otherwise.

!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "German"
!insertmacro MUI_LANGUAGE "French"
!insertmacro MUI_LANGUAGE "Spanish"

LangString WelcomeText ${LANG_ENGLISH} "This will install Luvek ${VERSION}, the reminder that floats a short text above your windows.$\r$\n$\r$\nIf Luvek is running, setup ends it first; your settings are kept.$\r$\n$\r$\nClick Next to continue."
LangString WelcomeText ${LANG_GERMAN} "Dieses Programm installiert Luvek ${VERSION}, die Erinnerung, die einen kurzen Text über Ihren Fenstern schweben lässt.$\r$\n$\r$\nLäuft Luvek gerade, beendet das Setup es zuerst; Ihre Einstellungen bleiben erhalten.$\r$\n$\r$\nKlicken Sie auf Weiter, um fortzufahren."
LangString WelcomeText ${LANG_FRENCH} "Ce programme va installer Luvek ${VERSION}, le rappel qui fait flotter un court texte au-dessus de vos fenêtres.$\r$\n$\r$\nSi Luvek est en cours d'exécution, l'installation le ferme d'abord ; vos paramètres sont conservés.$\r$\n$\r$\nCliquez sur Suivant pour continuer."
LangString WelcomeText ${LANG_SPANISH} "Se instalará Luvek ${VERSION}, el recordatorio que muestra un texto breve flotando sobre sus ventanas.$\r$\n$\r$\nSi Luvek se está ejecutando, el instalador lo cierra primero; su configuración se conserva.$\r$\n$\r$\nHaga clic en Siguiente para continuar."

LangString StartLuvek ${LANG_ENGLISH} "Start Luvek"
LangString StartLuvek ${LANG_GERMAN} "Luvek starten"
LangString StartLuvek ${LANG_FRENCH} "Démarrer Luvek"
LangString StartLuvek ${LANG_SPANISH} "Iniciar Luvek"

LangString KeptUnlessTicked ${LANG_ENGLISH} "Your settings and the text themes are kept unless you tick them below."
LangString KeptUnlessTicked ${LANG_GERMAN} "Ihre Einstellungen und die Textdesigns bleiben erhalten, wenn Sie sie unten nicht ankreuzen."
LangString KeptUnlessTicked ${LANG_FRENCH} "Vos paramètres et les thèmes de texte sont conservés, sauf si vous les cochez ci-dessous."
LangString KeptUnlessTicked ${LANG_SPANISH} "Su configuración y los temas de texto se conservan, salvo que los marque abajo."

LangString EndingLuvek ${LANG_ENGLISH} "Ending the running Luvek..."
LangString EndingLuvek ${LANG_GERMAN} "Das laufende Luvek wird beendet..."
LangString EndingLuvek ${LANG_FRENCH} "Fermeture de Luvek en cours d'exécution..."
LangString EndingLuvek ${LANG_SPANISH} "Cerrando Luvek..."

LangString RemoveSettings ${LANG_ENGLISH} "Remove my settings"
LangString RemoveSettings ${LANG_GERMAN} "Meine Einstellungen entfernen"
LangString RemoveSettings ${LANG_FRENCH} "Supprimer mes paramètres"
LangString RemoveSettings ${LANG_SPANISH} "Eliminar mi configuración"

LangString RemoveThemes ${LANG_ENGLISH} "Remove text themes shared by every user of this PC"
LangString RemoveThemes ${LANG_GERMAN} "Textdesigns entfernen, die alle Benutzer dieses PCs teilen"
LangString RemoveThemes ${LANG_FRENCH} "Supprimer les thèmes de texte partagés par tous les utilisateurs de ce PC"
LangString RemoveThemes ${LANG_SPANISH} "Eliminar los temas de texto que comparten todos los usuarios de este equipo"

LangString ThemeFileType ${LANG_ENGLISH} "Luvek Text Theme"
LangString ThemeFileType ${LANG_GERMAN} "Luvek-Textdesign"
LangString ThemeFileType ${LANG_FRENCH} "Thème de texte Luvek"
LangString ThemeFileType ${LANG_SPANISH} "Tema de texto de Luvek"

LangString InstalledForEveryUser ${LANG_ENGLISH} "Luvek is already installed for every user of this PC (in $0), and runs for you from there.$\r$\n$\r$\nThis setup installs Luvek for you alone and is not needed; it ends without changing anything."
LangString InstalledForEveryUser ${LANG_GERMAN} "Luvek ist auf diesem PC bereits für alle Benutzer installiert (in $0) und läuft auch für Sie von dort.$\r$\n$\r$\nDieses Setup installiert Luvek nur für Sie und wird nicht gebraucht; es endet, ohne etwas zu ändern."
LangString InstalledForEveryUser ${LANG_FRENCH} "Luvek est déjà installé pour tous les utilisateurs de ce PC (dans $0) et s'exécute aussi pour vous depuis cet emplacement.$\r$\n$\r$\nCe programme d'installation installe Luvek pour vous seul et n'est pas nécessaire ; il se termine sans rien modifier."
LangString InstalledForEveryUser ${LANG_SPANISH} "Luvek ya está instalado para todos los usuarios de este PC (en $0) y también se ejecuta para usted desde allí.$\r$\n$\r$\nEste instalador instala Luvek solo para usted y no es necesario; termina sin cambiar nada."

LangString NewerInstalled ${LANG_ENGLISH} "Luvek $0 is installed, which is newer than this setup's Luvek ${VERSION}.$\r$\n$\r$\nReplace it with the older version?"
LangString NewerInstalled ${LANG_GERMAN} "Installiert ist Luvek $0, neuer als das Luvek ${VERSION} dieses Setups.$\r$\n$\r$\nSoll es durch die ältere Version ersetzt werden?"
LangString NewerInstalled ${LANG_FRENCH} "Luvek $0 est installé, plus récent que le Luvek ${VERSION} de ce programme d'installation.$\r$\n$\r$\nLe remplacer par la version plus ancienne ?"
LangString NewerInstalled ${LANG_SPANISH} "Está instalado Luvek $0, más reciente que el Luvek ${VERSION} de este instalador.$\r$\n$\r$\n¿Reemplazarlo por la versión anterior?"
