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
